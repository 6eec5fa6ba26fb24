# The pass's protocol, model and controller, with the game's real packet
# classes and stand-ins for the rest of the game.
foreach(_suite tst_protocolo_passe tst_modelo_passe tst_passe tst_passe_icone)
  vornak_test(${_suite} pass ${_suite}.cpp JogoFalso.h JanelaFalsa.h RespostasPasse.h
    LIBS vornak-pass vornak-site-core vornak-game-sdk)
endforeach()

# The pass inside a real session against the in-process demo site.
vornak_test(tst_passe_sessao pass tst_passe_sessao.cpp ${CMAKE_SOURCE_DIR}/tests/session/SessaoFixture.h
  ${CMAKE_SOURCE_DIR}/tests/session/AppNoSalao.h
  LIBS vornak-site-core)
target_include_directories(tst_passe_sessao PRIVATE ${CMAKE_SOURCE_DIR}/tests/session)
target_compile_definitions(tst_passe_sessao PRIVATE VORNAK_GAME_FILES_DIR="${VORNAK_GAME_FILES}")
add_dependencies(tst_passe_sessao game-files)
