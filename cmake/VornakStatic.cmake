# vornak_static(TARGET DIR <folder> [NAME <name>] [RECURSE] [MODULE_CODE] [EXCLUDE files...] [DEPENDS targets...] [QT components...])
# A static library of the sources in DIR (relative to the source root), built
# with PIC and without GNU unique symbols so that a signed module and the
# module's tests link the same code. Its users see its headers as
# "<name>/X.h" (NAME defaults to DIR's last folder) through an include root
# that holds only a link to DIR. Its DEPENDS are public: a user sees what the
# library's headers include, and nothing above it, so an include against the
# direction does not build. MODULE_CODE compiles it with hidden symbols, as
# vornak_module() compiles a module's own sources. EXCLUDE names files of DIR
# (relative to it) that belong to another target.
function(vornak_static target)
  cmake_parse_arguments(S "RECURSE;MODULE_CODE" "DIR;NAME" "EXCLUDE;DEPENDS;QT" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/${S_DIR})
  if(NOT S_NAME)
    get_filename_component(S_NAME ${dir} NAME)
  endif()
  if(S_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  endif()
  foreach(x ${S_EXCLUDE})
    list(REMOVE_ITEM sources ${dir}/${x})
  endforeach()
  add_library(${target} STATIC ${sources})
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${S_NAME})
    file(CREATE_LINK ${dir} ${root}/${S_NAME} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -fno-gnu-unique)
  if(S_MODULE_CODE)
    target_compile_options(${target} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  endif()
  target_link_libraries(${target} PUBLIC ${S_DEPENDS} Qt6::Core)
  foreach(qt ${S_QT})
    target_link_libraries(${target} PUBLIC Qt6::${qt})
  endforeach()
endfunction()
