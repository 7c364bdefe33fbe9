# The configure step twice over a program folder: what the program wrote into
# its own files (the customer's settings, column choices) is kept, the files
# it only reads come back as shipped, and a shipped change reaches a file the
# program never wrote. Then the same with the real resources.
#   cmake -DROOT=<source dir> -DWORK=<scratch dir> -P ResourceCopyTest.cmake
cmake_minimum_required(VERSION 3.21)

set(failures 0)
macro(expect_file file text what)
  file(READ ${file} got)
  if(NOT got STREQUAL "${text}")
    message(SEND_ERROR "${what}: ${file} holds \"${got}\", not \"${text}\"")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

# A project that lays `resources` out the way the program's build does.
function(configure_program dir)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configure of ${dir} failed:\n${out}")
  endif()
  set(configure_output "${out}" PARENT_SCOPE)
endfunction()

function(write_project dir resources)
  file(WRITE ${dir}/CMakeLists.txt
       "cmake_minimum_required(VERSION 3.21)\n"
       "project(resources_only NONE)\n"
       "list(APPEND CMAKE_MODULE_PATH ${ROOT}/cmake)\n"
       "set(KORVANE_BIN_DIR \${CMAKE_BINARY_DIR}/bin)\n"
       "add_subdirectory(${resources} resources)\n")
endfunction()

# --- A small program folder of its own.
set(small ${WORK}/small)
file(REMOVE_RECURSE ${small})
file(WRITE ${small}/res/CMakeLists.txt
     "include(KorvaneResources)\n"
     "korvane_copy_resources(FROM \${CMAKE_CURRENT_SOURCE_DIR} TO \${KORVANE_BIN_DIR}\n"
     "  RECORD \${CMAKE_CURRENT_BINARY_DIR}/shipped USER_FILES config_user.ini List/*.ini)\n")
file(WRITE ${small}/res/config_user.ini "[System]\nSysTheme=0\n")
file(WRITE ${small}/res/List/EntrFlow.ini "UserColumnIndexs=0∧1∧2\n")
file(WRITE ${small}/res/List/QtSel.ini "UserColumnIndexs=0∧1\n")
file(WRITE ${small}/res/qss/Main.css "a { color: red; }\n")
write_project(${small} ${small}/res)
set(bin ${small}/build/bin)

configure_program(${small})
expect_file(${bin}/config_user.ini "[System]\nSysTheme=0\n" "first configure")
expect_file(${bin}/qss/Main.css "a { color: red; }\n" "first configure")

# The program writes its files; someone edits a style sheet in the folder.
file(WRITE ${bin}/config_user.ini "[System]\nSysTheme=2\n")
file(WRITE ${bin}/List/EntrFlow.ini "UserColumnIndexs=0∧2\n")
file(WRITE ${bin}/qss/Main.css "edited\n")
# A new version ships other defaults.
file(WRITE ${small}/res/config_user.ini "[System]\nSysTheme=1\n")
file(WRITE ${small}/res/List/QtSel.ini "UserColumnIndexs=0∧1∧3\n")
configure_program(${small})
expect_file(${bin}/config_user.ini "[System]\nSysTheme=2\n" "a setting the program wrote")
expect_file(${bin}/List/EntrFlow.ini "UserColumnIndexs=0∧2\n" "a column choice the program wrote")
expect_file(${bin}/List/QtSel.ini "UserColumnIndexs=0∧1∧3\n" "a shipped change of a file never written")
expect_file(${bin}/qss/Main.css "a { color: red; }\n" "a file the program only reads")
if(NOT configure_output MATCHES "Keeping config_user.ini")
  message(SEND_ERROR "the configure step does not say that it kept config_user.ini:\n${configure_output}")
  math(EXPR failures "${failures} + 1")
endif()

# A file removed from the folder comes back as shipped.
file(REMOVE ${bin}/config_user.ini)
configure_program(${small})
expect_file(${bin}/config_user.ini "[System]\nSysTheme=1\n" "a removed file")

# --- The program's own resources, configured twice.
set(real ${WORK}/real)
file(REMOVE_RECURSE ${real})
write_project(${real} ${ROOT}/resources)
configure_program(${real})
set(bin ${real}/build/bin)
file(READ ${bin}/config_user.ini shipped)
file(APPEND ${bin}/config_user.ini "[PreOrder]\nResourceCopyTest=kept\n")
file(WRITE ${bin}/Setting/DIRUruvuvav.ini "[01]\ninst=Au99.95｜01｜∧\n")
file(WRITE ${bin}/Setting/LoginType.ini "edited\n")
configure_program(${real})
expect_file(${bin}/config_user.ini "${shipped}[PreOrder]\nResourceCopyTest=kept\n" "the shipped config_user.ini")
expect_file(${bin}/Setting/DIRUruvuvav.ini "[01]\ninst=Au99.95｜01｜∧\n" "the shipped chosen instruments")
file(READ ${ROOT}/resources/Setting/LoginType.ini login_types)
expect_file(${bin}/Setting/LoginType.ini "${login_types}" "the shipped login types")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} failure(s)")
endif()
