file(REMOVE_RECURSE ${FOLDER} ${FOLDER}-config)
# The window places the console keeps in the user's settings go beside the
# folder, not into the settings of whoever runs the tests.
set(ENV{XDG_CONFIG_HOME} ${FOLDER}-config)
# The first start asks for a show; nobody answers here, so the run's end
# cancels the question and the console goes on with a new empty show. The
# second start opens that show without a question and runs until it ends.
foreach(run first second)
  execute_process(COMMAND ${APP} --program-folder ${FOLDER} --quit-after 2500
    RESULT_VARIABLE rc TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the console ended with ${rc} (${run} start)")
  endif()
  if(NOT EXISTS ${FOLDER}/Configurations/newConfiguration.YCF)
    message(FATAL_ERROR "the ${run} start left no show")
  endif()
endforeach()
if(NOT EXISTS ${FOLDER}/Fixtures/Generic)
  message(FATAL_ERROR "the program folder was not seeded from resources/")
endif()
