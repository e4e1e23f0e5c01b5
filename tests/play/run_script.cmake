# Runs one play script as a test (cmake -DPROGRAM=... -DSCRIPT=... -DWORK=... -DFRAMES=... -P this file):
# the program headless with a fresh save folder and a trace in WORK, a frame limit, and the options written
# on the script's "#:" lines (`#: --scene "Dialogue Demo" --language en`, which may also set --frames).
# -DLANGUAGE=CODE adds `--language CODE`. Each "#absent: TEXT" line of the script fails the test when TEXT
# shows anywhere in the run's trace ("#absent: ###": no missing text was shown). The run works in WORK, so
# the pictures a script takes land there; WORK is removed afterwards; a non-zero exit fails the test.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saves)
file(STRINGS ${SCRIPT} option_lines REGEX "^#:")
set(options)
foreach(line IN LISTS option_lines)
  string(SUBSTRING "${line}" 2 -1 line)
  separate_arguments(words UNIX_COMMAND "${line}")
  list(APPEND options ${words})
endforeach()
if(LANGUAGE)
  list(APPEND options --language ${LANGUAGE})
endif()
execute_process(
  COMMAND ${PROGRAM} --headless --save-dir ${WORK}/saves --frames ${FRAMES} --trace ${WORK}/trace.jsonl
          --play ${SCRIPT} ${options}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status)
file(STRINGS ${SCRIPT} absent_lines REGEX "^#absent:")
set(found)
if(absent_lines AND EXISTS ${WORK}/trace.jsonl)
  file(READ ${WORK}/trace.jsonl trace)
endif()
foreach(line IN LISTS absent_lines)
  string(SUBSTRING "${line}" 8 -1 text)
  string(STRIP "${text}" text)
  string(FIND "${trace}" "${text}" at)
  if(NOT at EQUAL -1)
    string(SUBSTRING "${trace}" 0 ${at} before)
    string(FIND "${before}" "\n" start REVERSE)
    math(EXPR start "${start} + 1")
    string(SUBSTRING "${trace}" ${start} 400 event)
    string(FIND "${event}" "\n" end)
    string(SUBSTRING "${event}" 0 ${end} event)
    string(APPEND found "\n  ${text}: ${event}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: the run ended with status ${status}")
endif()
if(found)
  message(FATAL_ERROR "${SCRIPT}: the trace holds what must be absent:${found}")
endif()
