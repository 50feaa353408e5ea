client_add_test(approvals budget/test_cmdlYSSP.cpp)
client_add_test(approvals budget/test_BudgetPlanService.cpp)
client_add_test(approvals budget/test_BudgetPlanWindows.cpp)
