# Lays the runtime files out beside the program at configure time.
#
#   korvane_copy_resources(FROM <source dir> TO <program dir> RECORD <dir>
#                          [USER_FILES <glob>...])
#
# Every file under FROM is copied to the same place under TO. Files matched
# by USER_FILES (relative globs) are the ones the program writes itself (the
# customer's preferences, chosen instruments, column choices): such a file is
# copied when it is absent, and refreshed from FROM only while it still is
# the shipped copy laid out last time (kept under RECORD); once the program
# has written it, it stays as the customer left it. Every other file is the
# shipped one again after each configure.
function(korvane_copy_resources)
  cmake_parse_arguments(R "" "FROM;TO;RECORD" "USER_FILES" ${ARGN})
  file(GLOB_RECURSE files RELATIVE ${R_FROM} CONFIGURE_DEPENDS ${R_FROM}/*)
  list(REMOVE_ITEM files CMakeLists.txt)
  set(user_files "")
  foreach(pattern IN LISTS R_USER_FILES)
    file(GLOB matched RELATIVE ${R_FROM} CONFIGURE_DEPENDS ${R_FROM}/${pattern})
    list(APPEND user_files ${matched})
  endforeach()
  foreach(f IN LISTS files)
    if(f IN_LIST user_files)
      _korvane_copy_user_file(${R_FROM}/${f} ${R_TO}/${f} ${R_RECORD}/${f} ${f})
    else()
      configure_file(${R_FROM}/${f} ${R_TO}/${f} COPYONLY)
    endif()
  endforeach()
endfunction()

# True in `out` when both files exist and hold the same bytes.
function(_korvane_same_file a b out)
  set(same FALSE)
  if(EXISTS ${a} AND EXISTS ${b})
    file(SHA256 ${a} ha)
    file(SHA256 ${b} hb)
    if(ha STREQUAL hb)
      set(same TRUE)
    endif()
  endif()
  set(${out} ${same} PARENT_SCOPE)
endfunction()

function(_korvane_copy_user_file shipped target record name)
  _korvane_same_file(${target} ${record} untouched)
  _korvane_same_file(${target} ${shipped} as_shipped)
  if(NOT EXISTS ${target} OR untouched OR as_shipped)
    configure_file(${shipped} ${target} COPYONLY)
  else()
    _korvane_same_file(${shipped} ${record} unchanged)
    if(EXISTS ${record} AND NOT unchanged)
      message(NOTICE "Keeping ${name} as the program wrote it; the shipped one has changed")
    endif()
    # A change of the shipped file still re-runs the configure step.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${shipped})
  endif()
  configure_file(${shipped} ${record} COPYONLY)
endfunction()
