# Runs a test binary with HOME and TMPDIR at new empty folders and XDG_DATA_HOME,
# XDG_CACHE_HOME and HV_DATA_DIR unset, as on a clean machine, and fails when the
# tests left anything in either folder: nothing of a test run may reach the user's
# home, and the private data root of the test process (engine/Storage/TestDataRoot.h)
# is gone once it ends.
#
#   cmake -DBINARY=<test binary> -DFILTER=<gtest filter> -DWORK=<scratch folder> -P CheckTestIsolation.cmake

foreach(var BINARY FILTER WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckTestIsolation: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/home" "${WORK}/tmp")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME --unset=XDG_CACHE_HOME --unset=HV_DATA_DIR
          "HOME=${WORK}/home" "TMPDIR=${WORK}/tmp" "${BINARY}" "--gtest_filter=${FILTER}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "CheckTestIsolation: ${BINARY} --gtest_filter=${FILTER} failed (${result}):\n${output}")
endif()
if(NOT output MATCHES "PASSED  \\] [1-9]")
  message(FATAL_ERROR "CheckTestIsolation: the filter ${FILTER} ran no test:\n${output}")
endif()

set(left)
foreach(folder home tmp)
  file(GLOB_RECURSE found LIST_DIRECTORIES true "${WORK}/${folder}/*")
  list(APPEND left ${found})
endforeach()
if(left)
  list(JOIN left "\n  " text)
  message(FATAL_ERROR "CheckTestIsolation: the tests left files in HOME or TMPDIR:\n  ${text}")
endif()
file(REMOVE_RECURSE "${WORK}")
