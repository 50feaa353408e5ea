client_add_test(signoff test_SignoffService.cpp)
client_add_test(signoff test_SignoffWindows.cpp)
client_add_test(signoff test_SignoffApproval.cpp DATABASE)
