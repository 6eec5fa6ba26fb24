# The pass's window, dialogs, tabs and kit, with the pass's art, the game's
# real packet classes and stand-ins for the rest.
foreach(_suite tst_janela_passe_kit tst_janela_passe tst_abas_passe)
  vornak_test(${_suite} pass ${_suite}.cpp JogoFalso.h JanelaFixture.h
    LIBS vornak-pass vornak-site-core vornak-game-sdk)
endforeach()
