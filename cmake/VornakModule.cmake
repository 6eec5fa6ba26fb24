# Signed modules: a key pair made once per build folder, a signing tool, and
# vornak_module() to build a module library into a signed container file.
#
#   vornak_module(NAME SOURCES file... [LIBS lib...] [KIND CWS|FWS|ZWS])
#     builds NAME's library (-fno-gnu-unique; fails on any UNIQUE symbol),
#     signs it with the build's key and packs it into
#     ${CMAKE_BINARY_DIR}/modules/NAME.vmod (zlib "CWS" by default), without
#     debug info (the library in modules/lib keeps it).
#     The custom target NAME builds the file; depend on it.
#   vornak_use_modules(TARGET NAME...)
#     makes TARGET depend on the modules and defines for each
#     VORNAK_MODULE_<NAME>="path of the .vmod file" and
#     VORNAK_MODULE_<NAME>_LIBRARY="path of the unsigned library"
#     (NAME upper-cased, other than letters and digits as "_").
#   vornak_runtime_modules(TARGET)
#     gives the runtime target what module loading needs: libsodium, zlib,
#     liblzma, libdl and the generated header with the public key.

find_package(PkgConfig REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(LZMA REQUIRED IMPORTED_TARGET liblzma)
find_package(ZLIB REQUIRED)
find_program(VORNAK_READELF NAMES readelf REQUIRED)

set(VORNAK_MODULE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VORNAK_MODULE_KEY_DIR ${CMAKE_BINARY_DIR}/module-key)
set(VORNAK_MODULE_SECRET ${VORNAK_MODULE_KEY_DIR}/secret.key)
set(VORNAK_MODULE_PUBLIC ${VORNAK_MODULE_KEY_DIR}/public.key)
set(VORNAK_MODULE_GENERATED ${CMAKE_BINARY_DIR}/generated)

# First configure: make the key pair with our own little tool. The build
# folder keeps it; it is never part of the sources.
if(NOT EXISTS ${VORNAK_MODULE_SECRET} OR NOT EXISTS ${VORNAK_MODULE_PUBLIC})
  file(MAKE_DIRECTORY ${VORNAK_MODULE_KEY_DIR})
  # Half a pair is no pair: start over.
  file(REMOVE ${VORNAK_MODULE_SECRET} ${VORNAK_MODULE_PUBLIC})
  try_run(_keygen_run _keygen_built
    ${CMAKE_BINARY_DIR}/module-key/keygen
    ${CMAKE_SOURCE_DIR}/tools/modulekey/keygen.cpp
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${SODIUM_INCLUDE_DIRS}"
    LINK_LIBRARIES ${SODIUM_LINK_LIBRARIES}
    COMPILE_OUTPUT_VARIABLE _keygen_compile
    RUN_OUTPUT_VARIABLE _keygen_out
    ARGS ${VORNAK_MODULE_KEY_DIR})
  if(NOT _keygen_built OR NOT _keygen_run EQUAL 0)
    message(FATAL_ERROR "module key: could not make the key pair\n${_keygen_compile}\n${_keygen_out}")
  endif()
  message(STATUS "module key: new key pair in ${VORNAK_MODULE_KEY_DIR}")
endif()

file(READ ${VORNAK_MODULE_PUBLIC} _pub HEX)
string(LENGTH "${_pub}" _publen)
if(NOT _publen EQUAL 64)
  message(FATAL_ERROR "module key: ${VORNAK_MODULE_PUBLIC} is not a 32-byte key")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _pub_bytes "${_pub}")
configure_file(${VORNAK_MODULE_CMAKE_DIR}/ModuleKey.h.in ${VORNAK_MODULE_GENERATED}/ModuleKey.h @ONLY)

function(vornak_runtime_modules target)
  target_include_directories(${target} PRIVATE ${VORNAK_MODULE_GENERATED})
  target_link_libraries(${target} PRIVATE PkgConfig::SODIUM PkgConfig::LZMA ZLIB::ZLIB ${CMAKE_DL_LIBS})
endfunction()

function(vornak_module name)
  cmake_parse_arguments(M "" "KIND" "SOURCES;LIBS" ${ARGN})
  if(NOT M_KIND)
    set(M_KIND CWS)
  endif()
  if(NOT M_KIND MATCHES "^(CWS|FWS|ZWS)$")
    message(FATAL_ERROR "vornak_module(${name}): KIND must be CWS, FWS or ZWS")
  endif()
  if(TARGET vornak-runtime)
    set(_runtime vornak-runtime vornak-runtime-net)
  else()
    set(_runtime vornak-core)
  endif()
  set(lib ${name}-library)
  add_library(${lib} MODULE ${M_SOURCES} ${M_UNPARSED_ARGUMENTS})
  # GNU unique symbols pin a library in memory after dlclose.
  target_compile_options(${lib} PRIVATE -fno-gnu-unique -fvisibility=hidden -fvisibility-inlines-hidden)
  target_link_options(${lib} PRIVATE -Wl,--no-undefined)
  target_link_libraries(${lib} PRIVATE ${_runtime} Qt6::Core Qt6::Gui ${M_LIBS})
  set_target_properties(${lib} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules/lib)
  set(out ${CMAKE_BINARY_DIR}/modules/${name}.vmod)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${lib}> -DREADELF=${VORNAK_READELF}
            -P ${VORNAK_MODULE_CMAKE_DIR}/CheckModuleSymbols.cmake
    # Debug info stays in the build folder's library; the file carries the code.
    COMMAND ${CMAKE_STRIP} --strip-debug -o ${out}.so $<TARGET_FILE:${lib}>
    COMMAND $<TARGET_FILE:vornak-modsign> --key ${VORNAK_MODULE_SECRET} --kind ${M_KIND}
            ${out}.so ${out}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${out}.so
    DEPENDS ${lib} vornak-modsign ${VORNAK_MODULE_SECRET} ${VORNAK_MODULE_CMAKE_DIR}/CheckModuleSymbols.cmake
    COMMENT "Signing module ${name}"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${out})
  set_target_properties(${name} PROPERTIES
    VORNAK_MODULE_FILE ${out}
    VORNAK_MODULE_LIBRARY $<TARGET_FILE:${lib}>)
endfunction()

function(vornak_use_modules target)
  foreach(m ${ARGN})
    string(TOUPPER ${m} _id)
    string(REGEX REPLACE "[^A-Z0-9]" "_" _id ${_id})
    get_target_property(_file ${m} VORNAK_MODULE_FILE)
    get_target_property(_lib ${m} VORNAK_MODULE_LIBRARY)
    add_dependencies(${target} ${m})
    target_compile_definitions(${target} PRIVATE
      VORNAK_MODULE_${_id}="${_file}"
      VORNAK_MODULE_${_id}_LIBRARY="${_lib}")
  endforeach()
endfunction()

# Builds `files` into a module's library as constant bytes (a module carries
# no Qt resources): cmake/EmbedFiles.cmake writes `out` with NAMESPACE::bytes
# and NAMESPACE::names, declared in `header`.
#   vornak_embed_files(<target> OUT <file.cpp> HEADER <Name.h> NAMESPACE <Name> FILES <png...> COMMENT <text>)
function(vornak_embed_files target)
  cmake_parse_arguments(E "" "OUT;HEADER;NAMESPACE;COMMENT" "FILES" ${ARGN})
  add_custom_command(OUTPUT ${E_OUT}
    COMMAND ${CMAKE_COMMAND} -DOUT=${E_OUT} -DHEADER=${E_HEADER} -DNAMESPACE=${E_NAMESPACE}
            "-DFILES=${E_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${E_FILES} ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
    COMMENT "${E_COMMENT}"
    VERBATIM)
  target_sources(${target} PRIVATE ${E_OUT})
endfunction()
