# vornak_layer(TARGET [FOLDERS folder...] [FILES folder/Name...] [EXCLUDE folder/Name...]
#              [DEPENDS layer-targets...] [QT components...])
# A shared library of the sources in src/<FOLDER> (non-recursive), less the
# classes named in EXCLUDE, plus the classes named in FILES (src/folder/Name.cpp
# and .h). Its users see its headers as "<folder>/X.h" through an include root
# that holds only a link to each top folder.
function(vornak_layer target)
  cmake_parse_arguments(L "" "" "FOLDERS;FILES;EXCLUDE;DEPENDS;QT" ${ARGN})
  add_library(${target} SHARED)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  set(excluded)
  foreach(stem ${L_EXCLUDE})
    list(APPEND excluded ${CMAKE_SOURCE_DIR}/src/${stem}.cpp ${CMAKE_SOURCE_DIR}/src/${stem}.h)
  endforeach()
  set(folders ${L_FOLDERS})
  foreach(folder ${L_FOLDERS})
    file(GLOB sources CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
    if(excluded)
      list(REMOVE_ITEM sources ${excluded})
    endif()
    target_sources(${target} PRIVATE ${sources})
  endforeach()
  foreach(stem ${L_FILES})
    foreach(ext cpp h)
      if(EXISTS ${CMAKE_SOURCE_DIR}/src/${stem}.${ext})
        target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/${stem}.${ext})
      endif()
    endforeach()
    get_filename_component(folder ${stem} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  foreach(folder ${folders})
    # Only the top folder of a layer gets a link; its subfolders come with it.
    string(REGEX REPLACE "/.*" "" top ${folder})
    if(NOT EXISTS ${root}/${top})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${top} ${root}/${top} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  foreach(qt ${L_QT})
    target_link_libraries(${target} PUBLIC Qt6::${qt})
  endforeach()
  # Qt is beneath every layer and its types are in public headers; the links
  # between our own layers are private.
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui)
  target_link_libraries(${target} PRIVATE ${L_DEPENDS})
  # Calls inside a layer bind when it is linked, not when the app starts: fewer
  # symbols for the dynamic loader to look up before main.
  target_link_options(${target} PRIVATE -Wl,-O1 -Wl,-Bsymbolic-functions -Wl,--as-needed)
  target_compile_definitions(${target} PRIVATE
    VORNAK_VERSION="${PROJECT_VERSION}"
    VORNAK_SITE_DEFAULT="${VORNAK_SITE}")
endfunction()
