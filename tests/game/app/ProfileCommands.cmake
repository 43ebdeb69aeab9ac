# A player imports a profile file, exports it again, and a broken file is refused without changes.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

execute_process(COMMAND "${GAME}" --data-dir "${WORK}/data" --export-profile "${WORK}/none.xml"
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(rc EQUAL 0 OR EXISTS "${WORK}/none.xml")
  message(FATAL_ERROR "export without a saved profile should fail: ${rc} ${err}")
endif()

execute_process(COMMAND "${GAME}" --data-dir "${WORK}/data" --import-profile "${FIXTURE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "import failed: ${rc}\n${out}\n${err}")
endif()

execute_process(COMMAND "${GAME}" --data-dir "${WORK}/data" --export-profile "${WORK}/out.xml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "export failed: ${rc}\n${out}\n${err}")
endif()
file(READ "${FIXTURE}" expected)
file(READ "${WORK}/out.xml" actual)
if(NOT expected STREQUAL actual)
  message(FATAL_ERROR "the exported profile differs from the imported one:\n${actual}")
endif()

file(WRITE "${WORK}/broken.xml" "<ProfileData><Level>four</Level></ProfileData>")
execute_process(COMMAND "${GAME}" --data-dir "${WORK}/data" --import-profile "${WORK}/broken.xml"
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(rc EQUAL 0 OR NOT err MATCHES "not a readable profile")
  message(FATAL_ERROR "a broken profile should be refused with a message: ${rc} ${err}")
endif()
execute_process(COMMAND "${GAME}" --data-dir "${WORK}/data" --export-profile "${WORK}/after.xml"
                RESULT_VARIABLE rc TIMEOUT 60)
file(READ "${WORK}/after.xml" after)
if(NOT after STREQUAL expected)
  message(FATAL_ERROR "a refused import changed the saved profile")
endif()
