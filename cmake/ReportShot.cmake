# Renders the judge's report page into a PNG picture with headless Chromium.
#   cmake -DCHROMIUM=PATH -DFLAGS=LIST -DREPORT=PAGE -DSHOT=PNG -DPROFILE=DIR -P ReportShot.cmake
# The window is wide enough for the whole matrix and tall enough for the chart and the
# list of tests below it.
if(NOT CHROMIUM)
  message(FATAL_ERROR "the screenshot needs Chromium: install it (apt-get install chromium) and "
                      "configure the build again")
endif()
if(NOT EXISTS "${REPORT}")
  message(FATAL_ERROR "no report at ${REPORT}: build the judge-all target first")
endif()
file(REMOVE "${SHOT}")
file(REMOVE_RECURSE "${PROFILE}")
execute_process(
  COMMAND "${CHROMIUM}" ${FLAGS} "--user-data-dir=${PROFILE}" --hide-scrollbars
    --window-size=1940,1750 "--screenshot=${SHOT}" "file://${REPORT}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${PROFILE}")
if(NOT result EQUAL 0 OR NOT EXISTS "${SHOT}")
  message(FATAL_ERROR "Chromium did not render ${REPORT} (${result}):\n${errors}")
endif()
message(STATUS "screenshot: ${SHOT}")
