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

function(korvane_add_sanitizer_defaults)
  add_subdirectory(${CMAKE_SOURCE_DIR}/cmake/sanitizer ${CMAKE_BINARY_DIR}/sanitizer-defaults)
  korvane_programs_below(${CMAKE_SOURCE_DIR} programs)
  foreach(program IN LISTS programs)
    target_sources(${program} PRIVATE $<TARGET_OBJECTS:korvane_sanitizer_defaults>)
  endforeach()
endfunction()
