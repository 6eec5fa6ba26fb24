file(GLOB _runtime_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
target_sources(vornak-core PRIVATE ${_runtime_sources})
vornak_runtime_modules(vornak-core)
