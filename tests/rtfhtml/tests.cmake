client_add_test(rtfhtml test_GbkCharTable.cpp)
client_add_test(rtfhtml test_RtfConverter.cpp)
client_add_test(rtfhtml test_RtfToHtml.cpp)
client_add_test(rtfhtml test_OldBoxBodies.cpp)
