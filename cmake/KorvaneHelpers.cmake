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

# korvane_add_test_dir(<name> DIR <dir> LIBS <libs...> [GUI] [DOCKS <suite>...])
# One gtest executable from every .cpp below DIR; each test case is
# registered with ctest, with a limit of 120 s. GUI tests run on the
# offscreen platform. DOCKS names the test suites that restore the docking
# library's layouts (which lose layout items the leak check must tell from
# the client's): in the sanitized build the program records full allocation
# stacks (cmake/KorvaneSanitizers.cmake), and ctest runs its other tests with
# the faster frame-pointer stacks, a third of the time (with CMake 3.22 or
# later, which filters the discovered tests).
function(korvane_add_test_dir name)
  cmake_parse_arguments(T "GUI" "DIR" "LIBS;DOCKS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${T_DIR}/*.cpp ${T_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  if(T_DOCKS)
    set_target_properties(${name} PROPERTIES KORVANE_BUILDS_DOCKS TRUE)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${T_DIR})
  target_compile_definitions(${name} PRIVATE
      KORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      KORVANE_BIN_DIR="${KORVANE_BIN_DIR}")
  # Every test case has a limit of its own (an empty ENVIRONMENT here would
  # take the next word for its value and lose the limit).
  set(properties TIMEOUT 120)
  if(T_GUI)
    list(APPEND properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  if(T_LIBS MATCHES "korvane_")
    korvane_precompile(${name} widgets gtest)
  else()
    korvane_precompile(${name} core gtest)
  endif()
  set(discovery WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
  if(T_DOCKS AND KORVANE_SANITIZE AND CMAKE_VERSION VERSION_GREATER_EQUAL 3.22)
    list(JOIN T_DOCKS ".*:" suites)
    gtest_discover_tests(${name} ${discovery} TEST_FILTER "${suites}.*" TEST_LIST ${name}_DOCKS
        PROPERTIES ${properties})
    gtest_discover_tests(${name} ${discovery} TEST_FILTER "-${suites}.*"
        PROPERTIES ${properties} ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=1")
  else()
    gtest_discover_tests(${name} ${discovery} PROPERTIES ${properties})
  endif()
endfunction()

# korvane_client_visibility(): in a folder whose targets are or link the
# client's shared layers, every symbol stays visible, inline ones included, so
# that a singleton or a template's static member has one copy in the process
# rather than one in each library and program.
macro(korvane_client_visibility)
  if(KORVANE_CLIENT_LIBRARY_TYPE STREQUAL "SHARED")
    set(CMAKE_CXX_VISIBILITY_PRESET default)
    set(CMAKE_VISIBILITY_INLINES_HIDDEN OFF)
  endif()
endmacro()

# korvane_precompile(<target> <header set>...): the target parses the outside
# headers of the sets named (cmake/pch/<set>.h) once, as a precompiled header.
function(korvane_precompile target)
  if(NOT KORVANE_PCH)
    return()
  endif()
  set(headers)
  foreach(set IN LISTS ARGN)
    list(APPEND headers ${CMAKE_SOURCE_DIR}/cmake/pch/${set}.h)
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# korvane_precompile_tree(<dir> <header set>...): every program and library
# below <dir> that has no precompiled header yet gets the sets named.
function(korvane_precompile_tree dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(headers ${target} PRECOMPILE_HEADERS)
    if(type MATCHES "EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY" AND NOT headers)
      korvane_precompile(${target} ${ARGN})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    korvane_precompile_tree(${subdir} ${ARGN})
  endforeach()
endfunction()
