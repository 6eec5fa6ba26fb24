# The app's box button, boss balloon and results view, loaded for real into
# a session's space over the game's own main module.
foreach(t tst_sala_caixa tst_sala_balao tst_sala_exp)
  vornak_test(${t} patches ${t}.cpp SalaModulos.h LIBS vornak-game-sdk)
  vornak_use_modules(${t} ${VORNAK_INJECAO} cliente)
  target_compile_definitions(${t} PRIVATE VORNAK_GAME_FILES="${VORNAK_GAME_FILES}")
  add_dependencies(${t} game-files)
endforeach()
