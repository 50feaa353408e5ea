client_add_test(area test_Probe.cpp)
