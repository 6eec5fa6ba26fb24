# The pass's protocol, model and controller, built from their sources with
# the game's real packet classes and stand-ins for the rest of the game.
set(_pass_nucleo_dir ${CMAKE_SOURCE_DIR}/src/pass)
file(GLOB _pass_nucleo CONFIGURE_DEPENDS ${_pass_nucleo_dir}/*.cpp ${_pass_nucleo_dir}/*.h)
foreach(_suite tst_protocolo_passe tst_modelo_passe tst_passe tst_passe_icone)
  vornak_test(${_suite} pass ${_suite}.cpp JogoFalso.h JanelaFalsa.h RespostasPasse.h ${_pass_nucleo}
    LIBS vornak-site-core vornak-game-sdk)
  target_include_directories(${_suite} PRIVATE ${_pass_nucleo_dir}
    ${CMAKE_SOURCE_DIR}/game/cliente)
endforeach()

# The pass inside a real session against the in-process demo site.
vornak_test(tst_passe_sessao pass tst_passe_sessao.cpp ${CMAKE_SOURCE_DIR}/tests/session/SessaoFixture.h
  ${CMAKE_SOURCE_DIR}/tests/session/AppNoSalao.h
  LIBS vornak-site-core)
target_include_directories(tst_passe_sessao PRIVATE ${CMAKE_SOURCE_DIR}/tests/session)
target_compile_definitions(tst_passe_sessao PRIVATE VORNAK_GAME_FILES_DIR="${VORNAK_GAME_FILES}")
add_dependencies(tst_passe_sessao game-files)
