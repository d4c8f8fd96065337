# Runs mapexport on a copy of the bundled sample, as the README's first command
# does: it must accept the sample, find room for all its values and leave the
# mission file as it was.
# Arguments: MAPEXPORT, SAMPLE (the committed file), WORK (a scratch directory).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${SAMPLE} ${WORK}/MISS037.DAT)
execute_process(COMMAND ${MAPEXPORT}
                WORKING_DIRECTORY ${WORK}
                INPUT_FILE /dev/null
                OUTPUT_VARIABLE screen
                ERROR_VARIABLE errors
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mapexport ended with status ${status}:\n${screen}")
endif()
if(NOT screen MATCHES "Map size: 32 x 24 hexagons\\.")
  message(FATAL_ERROR "mapexport did not read a 32 x 24 map:\n${screen}")
endif()
if(screen MATCHES "ERROR|Not enough room" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "mapexport reported a problem:\n${screen}${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SAMPLE}
                        ${WORK}/MISS037.DAT
                RESULT_VARIABLE changed)
if(NOT changed EQUAL 0)
  message(FATAL_ERROR "mapexport changed the mission file")
endif()
