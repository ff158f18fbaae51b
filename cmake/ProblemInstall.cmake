# `cmake --install` lays out the problem's directory for the contest system; the package
# target packs the same directory into one archive. Nothing is laid out before the tests
# are verified, so this comes before every other install rule of the package.

# The tests are generated into the build tree by the jury-tests target; the stamp is
# written once a generation is complete.
set(DAK_JURY_TESTS_DIR ${PROJECT_BINARY_DIR}/jury/tests)
set(DAK_JURY_TESTS_STAMP ${PROJECT_BINARY_DIR}/jury/tests.stamp)
# Where the tests go inside the problem's directory.
set(DAK_PROBLEM_TESTS_DIR tests)

# Without a prefix the directory lands in the build tree, never among the system's files.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${PROJECT_BINARY_DIR}/problem CACHE PATH
      "Where cmake --install lays out the problem's directory" FORCE)
endif()

install(CODE "
  set(DAK_VERIFY_TESTS \"${DAK_JURY_TESTS_DIR}\")
  set(DAK_VERIFY_STAMP \"${DAK_JURY_TESTS_STAMP}\")
  set(DAK_VERIFY_GENERATOR \"$<TARGET_FILE:generator>\")
  set(DAK_VERIFY_VALIDATOR \"$<TARGET_FILE:validator>\")
  set(DAK_VERIFY_ANSWERS \"$<TARGET_FILE:answers>\")
  set(DAK_VERIFY_REFERENCE \"$<TARGET_FILE:dak_kq>\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/VerifyTests.cmake\")
")

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
# The archive holds the problem's directory under the problem's name, as it goes into the
# contest's problems.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /${PROJECT_NAME})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "The contest problem ${PROJECT_NAME} for ejudge")
# A source archive of the worktree, when one is made, leaves out the builds and git.
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\.git")
