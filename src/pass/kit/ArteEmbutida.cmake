# The pass's pictures (assets/pictures/passe/*.png, rendered by
# tools/art/render --passe) built into a source file as constant bytes, so
# the module carries its art without any process-wide resource table.
# Written at configure time; configuring again follows the PNGs.
set(VORNAK_PASSE_ARTE_CPP ${CMAKE_BINARY_DIR}/generated/passe/ArteEmbutida.cpp)
file(GLOB _passe_png CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/passe/*.png)
list(SORT _passe_png)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_passe_png})
function(_vornak_passe_arte)
  set(OUT ${VORNAK_PASSE_ARTE_CPP})
  set(HEADER kit/ArteEmbutida.h)
  set(NAMESPACE ArteEmbutida)
  set(FILES ${_passe_png})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated/passe)
  include(${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake)
endfunction()
_vornak_passe_arte()
