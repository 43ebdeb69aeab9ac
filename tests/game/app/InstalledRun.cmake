# Installs the build into a fresh prefix and runs the game from there, away from the build tree and with
# no $DIFFGAME_ASSETS: it finds its assets beside itself, opens the first level and logs no error.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${rc}\n${out}\n${err}")
endif()
foreach(_file bin/diffgame share/diffgame/assets/config/settings.json share/diffgame/assets/config/metagame.json
        share/diffgame/assets/levels/park/park.level.json share/diffgame/assets/levels/common)
  if(NOT EXISTS "${WORK}/prefix/${_file}")
    message(FATAL_ERROR "the install has no ${_file}")
  endif()
endforeach()
unset(ENV{DIFFGAME_ASSETS})
execute_process(COMMAND "${WORK}/prefix/bin/diffgame" --headless --frames 150 --consent declined --data-dir "${WORK}/data"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}\n${out}\n${err}")
endif()
if(err MATCHES "\\[error\\]" OR out MATCHES "\\[error\\]")
  message(FATAL_ERROR "the installed game logged an error:\n${out}\n${err}")
endif()
file(READ "${WORK}/data/diffgame.log" log)
if(NOT log MATCHES "Level 1 <park>")
  message(FATAL_ERROR "the installed game did not open the first level:\n${log}")
endif()
