# Runs the font generator on SOURCES into OUTPUT and fails unless every file it writes equals the
# one the build wrote into GAME.
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
  ${GENERATOR} ${SOURCES}/game/data/event ${SOURCES}/src ${FONT} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_fonts failed (status ${status})")
endif()
file(GLOB_RECURSE written RELATIVE ${OUTPUT} ${OUTPUT}/*)
if(NOT written)
  message(FATAL_ERROR "make_fonts wrote nothing")
endif()
foreach(file IN LISTS written)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${file} ${GAME}/${file} RESULT_VARIABLE different)
  if(different)
    message(SEND_ERROR "${file} differs from the build's")
  endif()
endforeach()
