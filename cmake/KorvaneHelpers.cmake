# Small helpers shared by every folder's CMakeLists.

function(korvane_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# korvane_glob_sources(<out-var> <dir>...): every .cpp/.c below the folders,
# and the headers (so automoc sees Q_OBJECT classes).
function(korvane_glob_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${dir}/*.cpp ${dir}/*.c ${dir}/*.h ${dir}/*.hpp)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# korvane_add_test_dir(<name> DIR <dir> LIBS <libs...> [GUI])
# One gtest executable from every .cpp below DIR; each test case is
# registered with ctest. GUI tests run on the offscreen platform.
function(korvane_add_test_dir name)
  cmake_parse_arguments(T "GUI" "DIR" "LIBS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${T_DIR}/*.cpp ${T_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${T_DIR})
  target_compile_definitions(${name} PRIVATE
      KORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KORVANE_BIN_DIR="${KORVANE_BIN_DIR}")
  set(env "")
  if(T_GUI)
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120
      DISCOVERY_TIMEOUT 60)
endfunction()
