# The document check finds each kind of stale name and link in the small tree
# of stale/, and nothing that is there.
#   cmake -DCHECK=<DocReferences.cmake> -DROOT=<stale tree> -P DocReferencesFixture.cmake
cmake_minimum_required(VERSION 3.16)
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(expected
    "README.md: names scripts/check-gone, which is not a file"
    "README.md: names bench/gone/run, which is not a file"
    "README.md: names gonedemo, which is no target or CMake function"
    "README.md: names korvane_gone, which is no target or CMake function"
    "README.md: links docs/notes.md#lost-heading, a heading it does not have"
    "README.md: links docs/missing.md, which does not exist"
    "README.md: links docs/picture.png, which does not exist")
set(faults "")
if(rc EQUAL 0)
  list(APPEND faults "the check passed")
endif()
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND faults "not reported: ${line}")
  endif()
endforeach()
foreach(found check-real bench/real realdemo korvane_real kept-heading example.org notes.md: "<area>")
  string(FIND "${out}" "${found}" at)
  if(NOT at EQUAL -1)
    list(APPEND faults "reported though present: ${found}")
  endif()
endforeach()
if(faults)
  string(REPLACE ";" "\n  " lines "${faults}")
  message(FATAL_ERROR "${lines}\noutput:\n${out}")
endif()
