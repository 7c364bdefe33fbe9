# The sanitizers' defaults of every program of a sanitized build.
# Called once the whole tree is read, when every program and its links exist.

# korvane_programs_below(<dir> <out-var>): every executable defined in the
# folder or below it.
function(korvane_programs_below dir out)
  set(programs)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND programs ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    korvane_programs_below(${subdir} below)
    list(APPEND programs ${below})
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()

# korvane_builds_docks(<program> <out-var>): whether the program builds the
# docking library's layouts, which lose layout items at exit: a test program
# marked DOCKS (korvane_add_test_dir), and every program outside tests/ and
# fuzz/ that links a layer of the client (the program, its scripted-run
# drivers and the demos, none of which runs in ctest but the program's start).
# Every client program links the docking library through the settings layer,
# so the link alone does not tell.
function(korvane_builds_docks program out)
  get_target_property(marked ${program} KORVANE_BUILDS_DOCKS)
  get_target_property(dir ${program} SOURCE_DIR)
  get_target_property(libs ${program} LINK_LIBRARIES)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
  if(marked OR (NOT folder MATCHES "^(tests|fuzz)(/|$)" AND libs MATCHES "(^|;)korvane_[a-z]+(;|$)"))
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A program that builds docking layouts records full allocation stacks, so
# that the leak check tells the library's lost items from the client's own
# (SanitizerDefaults.cpp, lsan.supp); the others keep the faster frame-pointer
# stacks.
function(korvane_add_sanitizer_defaults)
  add_subdirectory(${CMAKE_SOURCE_DIR}/cmake/sanitizer ${CMAKE_BINARY_DIR}/sanitizer-defaults)
  korvane_programs_below(${CMAKE_SOURCE_DIR} programs)
  foreach(program IN LISTS programs)
    korvane_builds_docks(${program} docks)
    if(docks)
      target_sources(${program} PRIVATE $<TARGET_OBJECTS:korvane_sanitizer_defaults_full_stacks>)
    else()
      target_sources(${program} PRIVATE $<TARGET_OBJECTS:korvane_sanitizer_defaults>)
    endif()
  endforeach()
endfunction()
