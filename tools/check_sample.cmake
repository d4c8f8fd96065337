# Runs the sample generator and compares its output with the committed sample.
# Arguments: GENERATOR, GENERATED (where to write), SAMPLE (the committed file).
execute_process(COMMAND ${GENERATOR} ${GENERATED} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_sample_mission failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GENERATED}
                        ${SAMPLE}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${SAMPLE} differs from the generator's output "
                      "${GENERATED}; regenerate it with make_sample_mission.")
endif()
