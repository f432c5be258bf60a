# Renders one track again from its score into OUTPUT and fails unless the file is byte for byte
# the one the build wrote into GAME: the renderer and the generator add nothing that changes
# from run to run.
# Variables: GENERATOR (make_music), FLUIDSYNTH, SOUND_FONT, SCORE, TABLE (bgm.txt), TRACK,
# BUILT (the build's file), OUTPUT.
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${GENERATOR} ${FLUIDSYNTH} ${SOUND_FONT} ${SCORE} ${TABLE} ${TRACK} ${OUTPUT}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make_music failed: ${result}")
endif()
file(SHA256 ${OUTPUT} second)
file(SHA256 ${BUILT} first)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "track ${TRACK}: differs from the build's")
endif()
message(STATUS "track ${TRACK} is the same")
