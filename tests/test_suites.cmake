# Run after a test program is built: lists its suites and writes one ctest
# entry per suite, "PREFIX.Suite", running the program on that suite alone.
# Arguments (-D): PROGRAM, PREFIX, TIMEOUT, WORKING_DIRECTORY, OUT, and
# LAUNCHER, a script the program runs through (may be empty).
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed: ${status}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(entries "")
set(launch "")
if(LAUNCHER)
  set(launch "[=[${LAUNCHER}]=] ")
endif()
foreach(line IN LISTS lines)
  # A suite's line starts at the margin and ends its name with a dot (a
  # typed or parameterised suite may follow it with a comment).
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite ${CMAKE_MATCH_1})
    string(APPEND entries
      "add_test([=[${PREFIX}.${suite}]=] ${launch}[=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${PREFIX}.${suite}]=] PROPERTIES TIMEOUT ${TIMEOUT} "
      "WORKING_DIRECTORY [=[${WORKING_DIRECTORY}]=])\n")
  endif()
endforeach()
file(WRITE ${OUT} "${entries}")
