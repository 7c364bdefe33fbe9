# The time-limit check finds each test of a small listing that has no limit
# of its own or one of 0 or below, and none of those with a limit.
#   cmake -DCHECK=<TestTimeouts.cmake> -DCTEST=<ctest> -DWORK=<scratch dir> -P TestTimeoutsFixture.cmake
cmake_minimum_required(VERSION 3.19)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# test name, its TIMEOUT ("" for none), and whether the check refuses it.
set(cases
    "bounded|30|no"
    "halfSecond|0.5|no"
    "withEnvironment|45|no"
    "noLimit||yes"
    "zero|0|yes"
    "negative|-5|yes"
    "notNumber|abc|yes"
    "gone_NOT_BUILT||no")
set(listing "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 timeout)
  string(APPEND listing "add_test(${name} \"true\")\n")
  if(NOT timeout STREQUAL "")
    string(APPEND listing "set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})\n")
  endif()
endforeach()
# A list-valued property before the limit, as the test helpers set them.
string(APPEND listing "set_tests_properties(withEnvironment PROPERTIES ENVIRONMENT \"A=1;B=2\")\n")
file(WRITE ${WORK}/CTestTestfile.cmake "${listing}")

execute_process(COMMAND ${CMAKE_COMMAND} -DCTEST=${CTEST} -DBUILD=${WORK} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(faults "")
if(rc EQUAL 0)
  list(APPEND faults "the check passed")
endif()
# The check names each test it refuses on a line of its own.
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 2 refuse)
  if(out MATCHES "[ \n]${name}[ \n]")
    set(refused yes)
  else()
    set(refused no)
  endif()
  if(NOT refused STREQUAL refuse)
    list(APPEND faults "${name}: refused ${refused}, expected ${refuse}")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "${faults}\noutput:\n${out}")
endif()
