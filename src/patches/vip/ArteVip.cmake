# The app's VIP pictures (assets/pictures/vip, rendered by tools/art/render
# --vip) compiled into the injection module as bytes: a module keeps its art
# as data, never as a process-wide resource.
file(GLOB _vip_png CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/vip/*.png)
list(SORT _vip_png)
set(_vip_out ${CMAKE_CURRENT_BINARY_DIR}/ArteVipBytes.cpp)
add_custom_command(OUTPUT ${_vip_out}
  COMMAND ${CMAKE_COMMAND} -DOUT=${_vip_out} -DHEADER=vip/ArteVipBytes.h -DNAMESPACE=ArteVipBytes
          "-DFILES=${_vip_png}" -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
  DEPENDS ${_vip_png} ${CMAKE_SOURCE_DIR}/cmake/EmbedFiles.cmake
  COMMENT "Embedding the VIP pictures"
  VERBATIM)
target_sources(${VORNAK_INJECAO}-library PRIVATE ${_vip_out})
