file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/worklog)
client_add_test(worklog test_WorkLogService.cpp)
client_add_test(worklog test_WorkLogWindow.cpp)
client_add_test(worklog test_WorkLogReviewWindow.cpp)
