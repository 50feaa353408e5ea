file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/approvals)
client_add_test(approvals minorworks/test_MinorWorksService.cpp)
client_add_test(approvals payroll/test_PayrollService.cpp)
client_add_test(approvals minorworks/test_WorksWindow.cpp)
