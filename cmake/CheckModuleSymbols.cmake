# cmake -DLIBRARY=... -DREADELF=... -P CheckModuleSymbols.cmake
# A UNIQUE symbol keeps a module mapped after dlclose: refuse the build.
execute_process(COMMAND ${READELF} -Ws --wide ${LIBRARY}
  OUTPUT_VARIABLE _syms RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]* UNIQUE [^\n]*" _unique "${_syms}")
if(_unique)
  string(REPLACE ";" "\n" _unique "${_unique}")
  message(FATAL_ERROR "${LIBRARY} has UNIQUE symbols (build with -fno-gnu-unique):\n${_unique}")
endif()
