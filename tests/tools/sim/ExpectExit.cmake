# Runs plonkit-sim and checks its exit status and a part of its output:
#   cmake -DSIM=<binary> -DARGS=<;-list> -DSTATUS=<n> -DMATCH=<text> [-DWORKDIR=<dir>] -P ExpectExit.cmake
# A crash or an abort gives another status (or a signal text), so it fails the check.
if(NOT DEFINED WORKDIR)
  set(WORKDIR ${CMAKE_CURRENT_BINARY_DIR})
endif()
execute_process(COMMAND ${SIM} ${ARGS}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${status}" STREQUAL "${STATUS}")
  message(FATAL_ERROR "plonkit-sim ${ARGS}: exit status ${status}, expected ${STATUS}\n${out}\n${err}")
endif()
string(FIND "${out}${err}" "${MATCH}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "plonkit-sim ${ARGS}: the output lacks '${MATCH}'\n${out}\n${err}")
endif()
