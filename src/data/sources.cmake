file(GLOB _data_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp ${CMAKE_CURRENT_LIST_DIR}/*.h)
target_sources(vornak-core PRIVATE ${_data_sources})

# The secure store of remembered passwords (src/runtime/SecureStore.cpp).
find_package(Qt6 REQUIRED COMPONENTS DBus)
find_package(Qt6Keychain REQUIRED)
target_link_libraries(vornak-core PUBLIC Qt6Keychain::Qt6Keychain Qt6::DBus)
