# test_Unlisted.cpp was forgotten here.
client_add_test(untested test_Listed.cpp)
