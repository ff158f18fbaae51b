# Fails unless the README's apt-get install line names the packages of PACKAGES, the
# package list, in its order.
#   cmake -DPACKAGES=debian-packages.txt -DREADME=README.md -P readme_packages.cmake
file(STRINGS ${PACKAGES} lines)
set(packages "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(NOT line STREQUAL "")
    list(APPEND packages ${line})
  endif()
endforeach()
list(JOIN packages " " names)
set(expected "apt-get install -y --no-install-recommends ${names}")
file(STRINGS ${README} shown REGEX "^apt-get install")
if(NOT shown STREQUAL expected)
  message(FATAL_ERROR "README.md shows\n  ${shown}\nwhere the package list gives\n  ${expected}")
endif()
