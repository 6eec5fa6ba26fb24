# The battle minimap: the game's body from the SDK, with the app's ruler.
vornak_test(tst_minimapa_vista patches tst_minimapa_vista.cpp MapaSubstituto.h LIBS vornak-patches vornak-game-sdk)

# The minimap from the modules the build makes, in a session's space and in the game's alone.
vornak_test(tst_minimapa_sessao patches tst_minimapa_sessao.cpp MapaSubstituto.h LIBS vornak-game-sdk)
vornak_use_modules(tst_minimapa_sessao cliente ${VORNAK_INJECAO})
string(TOUPPER ${VORNAK_INJECAO} _mm_injecao_id)
string(REGEX REPLACE "[^A-Z0-9]" "_" _mm_injecao_id ${_mm_injecao_id})
target_compile_definitions(tst_minimapa_sessao PRIVATE VORNAK_INJECAO_VMOD=VORNAK_MODULE_${_mm_injecao_id}
  VORNAK_CLIENTE_VMOD=VORNAK_MODULE_CLIENTE)
