# Every test of the build carries a time limit of its own (the TIMEOUT
# property), so that one that hangs fails after that limit, under its own
# name, rather than holding the run until the limit of the whole ctest call.
# A limit of 0 or below is refused too: ctest reads it as no limit at all.
# The stand-ins of test programs that are not built are left out.
#   cmake -DCTEST=<ctest> -DBUILD=<build dir> -P tests/TestTimeouts.cmake
cmake_minimum_required(VERSION 3.19)
if(NOT CTEST OR NOT BUILD)
  message(FATAL_ERROR "usage: cmake -DCTEST=<ctest> -DBUILD=<build dir> -P TestTimeouts.cmake")
endif()
execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY ${BUILD}
                OUTPUT_VARIABLE json ERROR_VARIABLE error RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest --show-only=json-v1 failed (${rc}): ${error}")
endif()
string(JSON count LENGTH "${json}" tests)
if(count EQUAL 0)
  message(FATAL_ERROR "ctest lists no tests in ${BUILD}")
endif()
# One parse of the JSON would cost a second for each hundred tests, so the
# listing is read as ctest writes it, one key a line with the keys of an
# object in order: a "name" followed by a "value" names a property of the
# test before; any other "name" is a test. The count checks that reading.
string(REPLACE ";" "," json "${json}")
string(REGEX MATCHALL "\"(name|value)\" : [^\n]*" keys "${json}")
set(missing "")
set(unbounded "")
set(tests 0)
set(test "")
set(previous "")
# A test is done at the next one's name, the last one at the end mark.
foreach(key IN LISTS keys ITEMS "end" "end")
  if(previous MATCHES "^\"name\" : \"(.*)\",?$|^end$")
    set(named "${CMAKE_MATCH_1}")
    if(named STREQUAL "TIMEOUT" AND key MATCHES "^\"value\" : ([^,]*),?$")
      set(hasTimeout TRUE)
      # ctest writes the limit as a number in seconds ("30.0"), and a text
      # that is none as 0.
      set(limit "${CMAKE_MATCH_1}")
      if(limit MATCHES "^-|^[0.]+$" AND NOT test MATCHES "_NOT_BUILT$")
        list(APPEND unbounded "${test} (${limit})")
      endif()
    elseif(NOT key MATCHES "^\"value\"")
      if(NOT test STREQUAL "" AND NOT hasTimeout AND NOT test MATCHES "_NOT_BUILT$")
        list(APPEND missing "${test}")
      endif()
      if(previous STREQUAL "end")
        break()
      endif()
      math(EXPR tests "${tests} + 1")
      set(test "${named}")
      set(hasTimeout FALSE)
    endif()
  endif()
  set(previous "${key}")
endforeach()
if(NOT tests EQUAL count)
  message(FATAL_ERROR "read ${tests} tests of the ${count} that ctest lists: its listing changed form")
endif()
# faults: the message of each kind of fault found, with up to 20 tests each.
set(faults "")
foreach(kind missing unbounded)
  list(LENGTH ${kind} bad)
  if(bad GREATER 0)
    list(SUBLIST ${kind} 0 20 shown)
    list(JOIN shown "\n  " shown)
    if(kind STREQUAL "missing")
      list(APPEND faults "${bad} of ${count} tests have no TIMEOUT of their own, among them:\n  ${shown}")
    else()
      list(APPEND faults "${bad} of ${count} tests have a TIMEOUT of 0 or below, which ctest reads as no limit:\n  ${shown}")
    endif()
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" faults)
  message(FATAL_ERROR "${faults}")
endif()
message(STATUS "all ${count} tests carry a TIMEOUT")
