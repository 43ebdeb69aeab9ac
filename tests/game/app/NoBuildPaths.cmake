# The game program holds neither the source folder nor the build folder as text (as `strings` would show).
file(STRINGS "${GAME}" found REGEX "${SOURCE}|${BUILD}")
if(found)
  list(LENGTH found n)
  list(GET found 0 first)
  message(FATAL_ERROR "${n} build paths in ${GAME}, the first: ${first}")
endif()
