# cmake -DSOURCE=DIR -DWORK=DIR -DGENERATOR=NAME -DHIDE=ENTRY=VALUE -DPACKAGE=NAME -P missing_package_test.cmake
#
# Configures SOURCE in WORK with the cache entry HIDE set (a VALUE of <empty> is an empty folder), as
# if a package were not installed, and passes when configuration fails with a message naming PACKAGE.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty ${WORK}/build)
string(REPLACE "<empty>" "${WORK}/empty" hide "${HIDE}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Debug
          -DHS_BUILD_TESTS=OFF -DHS_BUILD_BENCH=OFF -DHS_CCACHE=OFF -D${hide}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "configuration passed with ${HIDE} hidden:\n${output}")
endif()
string(FIND "${output}" "install ${PACKAGE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "configuration failed without naming ${PACKAGE}:\n${output}")
endif()
file(REMOVE_RECURSE ${WORK})
