set(_site_support ${CMAKE_SOURCE_DIR}/tests/site)
vornak_test(tst_batalha_servidor battle tst_batalha_servidor.cpp BattleWire.h LIBS vornak-site-core)
target_include_directories(tst_batalha_servidor PRIVATE ${_site_support})
