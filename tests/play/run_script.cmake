# Runs one play script as a test (cmake -DPROGRAM=... -DSCRIPT=... -DWORK=... -DFRAMES=... -P this file):
# the program headless with a fresh save folder and a trace in WORK, a frame limit, and the options written
# on the script's "#:" lines (`#: --scene "Dialogue Demo" --language en`, which may also set --frames). WORK
# is removed afterwards; a non-zero exit fails the test.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/saves)
file(STRINGS ${SCRIPT} option_lines REGEX "^#:")
set(options)
foreach(line IN LISTS option_lines)
  string(SUBSTRING "${line}" 2 -1 line)
  separate_arguments(words UNIX_COMMAND "${line}")
  list(APPEND options ${words})
endforeach()
execute_process(
  COMMAND ${PROGRAM} --headless --save-dir ${WORK}/saves --frames ${FRAMES} --trace ${WORK}/trace.jsonl
          --play ${SCRIPT} ${options}
  RESULT_VARIABLE status)
file(REMOVE_RECURSE ${WORK})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: the run ended with status ${status}")
endif()
