# The bot plays the game headless on a fresh data folder: it must exit 0 with a passing summary line,
# and neither the console nor the log file may hold an error line.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
separate_arguments(extra UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${GAME}" --headless --autoplay --data-dir "${WORK}" ${extra}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 1500)
string(REGEX MATCH "autoplay: [0-9]+ of [0-9]+ levels won[^\n]*" summary "${out}${err}")
message(STATUS "${summary}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "diffgame --autoplay exited with ${rc}\n${summary}\n${err}")
endif()
if(NOT summary MATCHES ": passed$")
  message(FATAL_ERROR "no passing summary line:\n${out}\n${err}")
endif()
file(READ "${WORK}/diffgame.log" log)
if(log MATCHES "\\[error\\]" OR out MATCHES "\\[error\\]" OR err MATCHES "\\[error\\]")
  message(FATAL_ERROR "the run logged an error:\n${log}")
endif()
