client_add_test(platform core/test_AppPaths.cpp)
client_add_test(platform db/test_AsRead.cpp)
client_add_test(platform test_Application.cpp DATABASE)
client_add_test(platform focus/test_ApplicationRules.cpp)
client_add_test(platform focus/test_ChildWindow.cpp)
client_add_test(platform core/test_Clock.cpp)
client_add_test(platform db/test_CompanyColumns.cpp)
client_add_test(platform core/test_Conversions.cpp)
client_add_test(platform db/test_Db.cpp DATABASE)
client_add_test(platform db/test_DbFunctions.cpp DATABASE)
client_add_test(platform db/test_DbDates.cpp DATABASE)
client_add_test(platform db/test_DbStoredQuery.cpp DATABASE)
client_add_test(platform db/test_Dialect.cpp)
client_add_test(platform controls/test_ElidedText.cpp)
client_add_test(platform focus/test_FocusInSight.cpp)
client_add_test(platform core/test_ErrorDisplay.cpp)
client_add_test(platform grid/test_FlexGridCells.cpp)
client_add_test(platform grid/test_FlexGridKeys.cpp)
client_add_test(platform grid/test_FlexGridEditors.cpp)
client_add_test(platform grid/test_FlexGridMeasures.cpp)
client_add_test(platform grid/test_FlexGridRowRoom.cpp)
client_add_test(platform grid/test_FlexGridPainting.cpp)
client_add_test(platform core/test_GbkCodec.cpp)
client_add_test(platform core/test_IdleSteps.cpp)
client_add_test(platform core/test_Messages.cpp)
client_add_test(platform focus/test_ItemChoice.cpp)
client_add_test(platform focus/test_OptionGroups.cpp)
client_add_test(platform focus/test_CoveringPanel.cpp)
# The browser engine's libraries are loaded by this program alone.
client_add_test(platform bodies/test_HtmlBodyView.cpp OWN_PROGRAM)
client_test_target(platform bodies/test_HtmlBodyView.cpp program)
# The test also uses the engine's own classes; their definitions
# (QT_NETWORK_LIB, ...) are not those the shared precompiled header was built
# with, so this file compiles without it.
target_link_libraries(${program} PRIVATE htmlbodyview Qt6::WebEngineCore)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/platform/bodies/test_HtmlBodyView.cpp PROPERTIES
    SKIP_PRECOMPILE_HEADERS ON)
# The browser engine refuses to start its sandbox as root and finds no GPU
# on a headless machine. This program makes its views itself; the client's
# factory (below) turns the sandbox off for root on its own.
set_property(TEST platform/test_HtmlBodyView APPEND PROPERTY
    ENVIRONMENT "QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu")
client_add_test(platform bodies/test_QtBodyViewFactory.cpp)
client_test_target(platform bodies/test_QtBodyViewFactory.cpp program)
add_dependencies(${program} htmlbodyview)
set_property(TEST platform/test_QtBodyViewFactory APPEND PROPERTY
    ENVIRONMENT "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
client_add_test(platform printing/test_QtPrinter.cpp)
client_add_test(platform db/test_SchemaUpgrade.cpp)
client_add_test(platform core/test_Settings.cpp)
client_add_test(platform core/test_Money.cpp)
client_add_test(platform desktop/test_StoredFile.cpp)
client_add_test(platform controls/test_TextLengths.cpp)
client_add_test(platform bodies/test_RtfReader.cpp)
client_add_test(platform bodies/test_RtfWriter.cpp)
client_add_test(platform bodies/test_RichTextEdit.cpp)
client_add_test(platform core/test_AppError.cpp)
# The server path through a real ODBC driver, against a PostgreSQL server the
# test starts in a folder of its own.
client_add_test(platform db/test_OdbcDriver.cpp)
client_add_test(platform controls/test_FocusShown.cpp)
