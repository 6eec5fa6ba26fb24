# The app's VIP pictures (assets/pictures/vip, rendered by tools/art/render
# --vip) compiled into the injection module as bytes: a module keeps its art
# as data, never as a process-wide resource.
file(GLOB _vip_png CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/vip/*.png)
list(SORT _vip_png)
vornak_embed_files(vornak-patches OUT ${CMAKE_CURRENT_BINARY_DIR}/ArteVipBytes.cpp
  HEADER vip/ArteVipBytes.h NAMESPACE ArteVipBytes FILES ${_vip_png} COMMENT "Embedding the VIP pictures")
