# The pass's window, dialogs, tabs and kit, built from all of src/pass with
# the pass's art, the game's real packet classes and stand-ins for the rest.
set(_pass_tudo_dir ${CMAKE_SOURCE_DIR}/src/pass)
file(GLOB_RECURSE _pass_tudo CONFIGURE_DEPENDS ${_pass_tudo_dir}/*.cpp ${_pass_tudo_dir}/*.h)
foreach(_suite tst_janela_passe_kit tst_janela_passe tst_abas_passe)
  vornak_test(${_suite} pass ${_suite}.cpp JogoFalso.h JanelaFixture.h ${_pass_tudo}
    ${CMAKE_BINARY_DIR}/generated/passe/ArteEmbutida.cpp LIBS vornak-site-core vornak-game-sdk)
  target_include_directories(${_suite} PRIVATE ${_pass_tudo_dir}
    ${CMAKE_SOURCE_DIR}/game/cliente)
endforeach()
