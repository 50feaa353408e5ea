client_add_test(platform test_AppPaths.cpp)
client_add_test(platform test_ChildWindow.cpp)
client_add_test(platform test_Clock.cpp)
client_add_test(platform test_Conversions.cpp)
client_add_test(platform test_Db.cpp DATABASE)
client_add_test(platform test_Dialect.cpp)
client_add_test(platform test_FlexGrid.cpp)
client_add_test(platform test_GbkCodec.cpp)
client_add_test(platform test_HtmlBodyView.cpp)
# The browser engine refuses to start its sandbox as root and finds no GPU
# on a headless machine.
set_property(TEST platform/test_HtmlBodyView APPEND PROPERTY
    ENVIRONMENT "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu")
client_add_test(platform test_QtPrinter.cpp)
client_add_test(platform test_Settings.cpp)
client_add_test(platform test_Money.cpp)
client_add_test(platform test_StoredFile.cpp)
