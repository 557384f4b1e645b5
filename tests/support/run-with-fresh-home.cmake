# Empties the test's home folder, then runs the test program in it.
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR}/.config ${HOME_DIR}/.local/share ${HOME_DIR}/.cache ${HOME_DIR}/Documents)
execute_process(COMMAND ${TEST_BIN} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TEST_BIN} failed: ${rc}")
endif()
