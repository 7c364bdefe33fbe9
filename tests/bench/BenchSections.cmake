# Keeps bench/README.md in step with the benchmark programs: every program has
# a section whose heading names it in backticks ("## `bench_net`: ..."), and
# every such heading names a program that exists. The programs are the
# add_executable(bench_...) targets of bench/'s CMake files and the "run"
# scripts in bench/'s folders (named "bench/<folder>/run").
#   cmake -DROOT=<source dir> -P tests/bench/BenchSections.cmake
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source dir> -P BenchSections.cmake")
endif()

set(programs "")
file(GLOB lists ${ROOT}/bench/CMakeLists.txt ${ROOT}/bench/*/CMakeLists.txt)
foreach(list IN LISTS lists)
  file(STRINGS ${list} lines REGEX "add_executable\\([ \t]*bench_[A-Za-z0-9_]+")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "bench_[A-Za-z0-9_]+" name "${line}")
    list(APPEND programs ${name})
  endforeach()
endforeach()
file(GLOB scripts RELATIVE ${ROOT} ${ROOT}/bench/*/run)
list(APPEND programs ${scripts})
list(REMOVE_DUPLICATES programs)
if(NOT programs)
  message(FATAL_ERROR "no benchmark program found under ${ROOT}/bench")
endif()

set(sections "")
file(STRINGS ${ROOT}/bench/README.md headings REGEX "^## ")
foreach(heading IN LISTS headings)
  if(heading MATCHES "^## `([^`]+)`")
    list(APPEND sections ${CMAKE_MATCH_1})
  endif()
endforeach()

set(missing ${programs})
list(REMOVE_ITEM missing ${sections})
set(stale ${sections})
list(REMOVE_ITEM stale ${programs})
if(missing OR stale)
  message(FATAL_ERROR "bench/README.md out of step with bench/:\n"
          "  programs without a section: ${missing}\n"
          "  sections without a program: ${stale}")
endif()
list(LENGTH programs count)
message(STATUS "bench/README.md has a section for each of the ${count} benchmark programs")
