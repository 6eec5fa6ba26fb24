# The app's VIP classes in a session: the game with the injection module
# loaded ahead of it, beside the game alone.
vornak_test(tst_vip_patches patches tst_vip_patches.cpp LIBS vornak-site-core vornak-game-sdk)
target_include_directories(tst_vip_patches PRIVATE ${CMAKE_SOURCE_DIR}/tests/site ${CMAKE_SOURCE_DIR}/tests/game)
target_compile_definitions(tst_vip_patches PRIVATE VORNAK_GAME_FILES="${VORNAK_GAME_FILES}")
add_dependencies(tst_vip_patches game-files)
vornak_use_modules(tst_vip_patches ${VORNAK_INJECAO})
string(TOUPPER ${VORNAK_INJECAO} _vip_injecao_id)
string(REGEX REPLACE "[^A-Z0-9]" "_" _vip_injecao_id ${_vip_injecao_id})
target_compile_definitions(tst_vip_patches PRIVATE VORNAK_INJECAO_VMOD=VORNAK_MODULE_${_vip_injecao_id})
