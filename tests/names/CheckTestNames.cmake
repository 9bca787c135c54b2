# Runs `ctest -N` on the build folder and hands the listing to the name checker.
#   cmake -DCTEST=<ctest> -DBUILD_DIR=<dir> -DCHECKER=<checker> -P CheckTestNames.cmake
execute_process(COMMAND ${CTEST} -N --test-dir ${BUILD_DIR}
                COMMAND ${CHECKER}
                RESULTS_VARIABLE results)
list(GET results 0 listed)
list(GET results 1 checked)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "ctest -N failed: ${listed}")
endif()
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "some test names are unreadable or repeated (listed above)")
endif()
