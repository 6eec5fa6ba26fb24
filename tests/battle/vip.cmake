# The demo server's VIP: state, purchases with coupons, the chest of each level.
vornak_test(tst_vip_servidor battle tst_vip_servidor.cpp LIBS vornak-site-core)
target_include_directories(tst_vip_servidor PRIVATE ${CMAKE_SOURCE_DIR}/tests/site)
