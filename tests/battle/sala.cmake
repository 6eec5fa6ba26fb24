# The demo server's rooms and treasure box, and the game's way from the hall
# to a PvE room and into a battle.
set(_site_support ${CMAKE_SOURCE_DIR}/tests/site)
vornak_test(tst_sala_servidor battle tst_sala_servidor.cpp LIBS vornak-site-core)
target_include_directories(tst_sala_servidor PRIVATE ${_site_support})
vornak_test(tst_sala_jogo battle tst_sala_jogo.cpp LIBS vornak-site-core vornak-game-sdk)
target_include_directories(tst_sala_jogo PRIVATE ${_site_support} ${CMAKE_SOURCE_DIR}/tests/game)
target_compile_definitions(tst_sala_jogo PRIVATE VORNAK_GAME_FILES="${VORNAK_GAME_FILES}")
add_dependencies(tst_sala_jogo game-files)
