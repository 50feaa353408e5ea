file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/files)
client_add_test(files test_CompanyFileService.cpp)
client_add_test(files test_FileQueryWindow.cpp)
client_add_test(files test_FileUploadWindow.cpp)
