# The hall toolbar and its clock plate.
string(TOUPPER ${VORNAK_INJECAO} _barra_injecao_id)
string(REGEX REPLACE "[^A-Z0-9]" "_" _barra_injecao_id ${_barra_injecao_id})

# The plate's class on its own, with the module's own embedded art.
vornak_test(tst_placa_relogio patches tst_placa_relogio.cpp BarraStandIns.h LIBS vornak-patches vornak-game-sdk)

# The toolbar as the injection module carries it, loaded for real.
vornak_test(tst_barra patches tst_barra.cpp BarraStandIns.h LIBS vornak-game-sdk)
vornak_use_modules(tst_barra ${VORNAK_INJECAO})
target_compile_definitions(tst_barra PRIVATE VORNAK_INJECAO_VMOD=VORNAK_MODULE_${_barra_injecao_id})

# Inside a real session of the reference game against the demo site.
vornak_test(tst_barra_sessao patches tst_barra_sessao.cpp ${CMAKE_SOURCE_DIR}/tests/session/SessaoFixture.h
  LIBS vornak-site-core vornak-game-sdk)
target_include_directories(tst_barra_sessao PRIVATE ${CMAKE_SOURCE_DIR}/tests/session)
target_compile_definitions(tst_barra_sessao PRIVATE VORNAK_GAME_FILES_DIR="${VORNAK_GAME_FILES}")
add_dependencies(tst_barra_sessao game-files)
