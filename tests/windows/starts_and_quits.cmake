# `ludmark --quit-after-start` in fresh settings folders: it must start the
# windows, quit by itself with status 0 and leave the "Default" settings.
file(REMOVE_RECURSE ${HOME})
execute_process(COMMAND ${PROGRAM} --quit-after-start RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ludmark --quit-after-start ended with ${status}")
endif()
if(NOT EXISTS ${SETTINGS})
  message(FATAL_ERROR "no settings file was written at quit: ${SETTINGS}")
endif()
file(READ ${SETTINGS} text LIMIT 64)
if(NOT text MATCHES "^7<end>\nDefault<end>\n")
  message(FATAL_ERROR "the settings file does not begin with the record \"Default\": ${text}")
endif()
