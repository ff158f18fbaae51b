# Refuses a test set that must not be laid out for the contest: one never completely
# generated, one older than the generator, one the validator rejects, or one whose answers
# the reference does not reproduce byte for byte. `cmake --install` runs it before it lays
# anything out; it also runs on its own:
#   cmake -DDAK_VERIFY_TESTS=DIR -DDAK_VERIFY_STAMP=FILE -DDAK_VERIFY_GENERATOR=PATH
#         -DDAK_VERIFY_VALIDATOR=PATH -DDAK_VERIFY_ANSWERS=PATH -DDAK_VERIFY_REFERENCE=PATH
#         -P VerifyTests.cmake
set(again "build the jury-tests target (cmake --build <build dir> --target jury-tests)")
if(NOT EXISTS "${DAK_VERIFY_STAMP}")
  message(FATAL_ERROR "no complete test set in ${DAK_VERIFY_TESTS}: ${again}")
endif()
if("${DAK_VERIFY_GENERATOR}" IS_NEWER_THAN "${DAK_VERIFY_STAMP}")
  message(FATAL_ERROR "the tests in ${DAK_VERIFY_TESTS} are older than the generator: ${again}")
endif()
# The bounds the tests reach, which the validator prints, are the jury's to read in the
# judge's report: no bound is a reason to refuse.
execute_process(COMMAND "${DAK_VERIFY_VALIDATOR}" --tests "${DAK_VERIFY_TESTS}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the validator rejects the tests in ${DAK_VERIFY_TESTS}:\n${errors}")
endif()
execute_process(COMMAND "${DAK_VERIFY_ANSWERS}" --verify "${DAK_VERIFY_REFERENCE}" "${DAK_VERIFY_TESTS}"
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the reference does not reproduce the answers in ${DAK_VERIFY_TESTS}: "
                      "${again}\n${errors}")
endif()
message(STATUS "Verified the tests in ${DAK_VERIFY_TESTS}: the validator accepts every test "
               "and the reference reproduces every answer")
