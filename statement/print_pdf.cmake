# Prints the statement's HTML to an A4 PDF with headless Chromium, in a profile of its
# own, also its HOME, that is removed afterwards. The page size and margins are the HTML's
# (@page). FLAGS are the package's headless flags for Chromium (cmake/Chromium.cmake).
#   cmake -DCHROMIUM=... -DFLAGS=... -DHTML=... -DPDF=... -P print_pdf.cmake
set(profile "${PDF}.profile")
set(partial "${PDF}.partial")
file(REMOVE_RECURSE "${profile}")
file(REMOVE "${partial}")
file(MAKE_DIRECTORY "${profile}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "HOME=${profile}"
    "${CHROMIUM}" ${FLAGS} --no-default-browser-check --disable-extensions
    "--user-data-dir=${profile}"
    --no-pdf-header-footer "--print-to-pdf=${partial}" "file://${HTML}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 120)
file(REMOVE_RECURSE "${profile}")
if(NOT status EQUAL 0 OR NOT EXISTS "${partial}")
  message(FATAL_ERROR "statement: ${CHROMIUM} could not print ${HTML} (${status}):\n${output}${errors}")
endif()
file(SIZE "${partial}" size)
if(size EQUAL 0)
  message(FATAL_ERROR "statement: ${CHROMIUM} printed an empty ${PDF}")
endif()
file(RENAME "${partial}" "${PDF}")
