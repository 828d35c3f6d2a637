# SPDX-License-Identifier: MIT
# Makes a program's manual page from its own --help and --version with help2man.
#
#   cmake -DPROGRAM=... -DOUTPUT=page.1 -DNAME_LINE="plover \- ..." -DSEE_ALSO="plover-cli"
#         -DHELP2MAN=... [-DCOMMANDS=ON] -P ManPage.cmake
#
# With COMMANDS the page gets a section with the usage of every command the general
# --help lists (the lines indented by two spaces under "コマンド:").
set(include ${OUTPUT}.h2m)
file(WRITE ${include} "[NAME]\n${NAME_LINE}\n\n")
if(COMMANDS)
  execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed")
  endif()
  string(REGEX MATCH "コマンド:\n(  [a-z-]+ [^\n]*\n)+" listing "${usage}")
  string(REGEX MATCHALL "\n  [a-z-]+ " names "${listing}")
  file(APPEND ${include} "[COMMANDS]\n")
  foreach(name IN LISTS names)
    string(STRIP "${name}" name)
    execute_process(COMMAND ${PROGRAM} ${name} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${PROGRAM} ${name} --help failed")
    endif()
    string(REPLACE "\\" "\\e" text "${text}")
    string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" text "\n${text}")
    file(APPEND ${include} ".SS ${name}\n.nf${text}.fi\n")
  endforeach()
endif()
if(SEE_ALSO)
  file(APPEND ${include} "[SEE ALSO]\n.BR ${SEE_ALSO} (1)\n")
endif()
# The program's texts are UTF-8 Japanese; help2man reads them as such only in a UTF-8
# locale.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${HELP2MAN} --locale=C.UTF-8 --no-info --no-discard-stderr
          --include=${include} --output=${OUTPUT} ${PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}")
endif()
