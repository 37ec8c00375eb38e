# Runs PROGRAM as a pretend user whose HOME and XDG folders are set, as many
# desktops set them, and fails when anything was written into those folders:
# the programs the tests start must use folders of their own.
set(user ${WORK}/pretend-user)
file(REMOVE_RECURSE ${user})
file(MAKE_DIRECTORY ${user}/home ${user}/config ${user}/data ${user}/state)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${user}/home XDG_CONFIG_HOME=${user}/config
          XDG_DATA_HOME=${user}/data XDG_STATE_HOME=${user}/state QT_QPA_PLATFORM=offscreen
          ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${status}):\n${out}")
endif()
file(GLOB_RECURSE written LIST_DIRECTORIES true ${user}/*)
list(REMOVE_ITEM written ${user}/home ${user}/config ${user}/data ${user}/state)
if(written)
  message(FATAL_ERROR "written into the user's folders: ${written}")
endif()
file(REMOVE_RECURSE ${user})
