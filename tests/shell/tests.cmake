client_add_test(shell test_frmLogin.cpp DATABASE)
client_add_test(shell test_Connection.cpp DATABASE)
client_add_test(shell test_MDIForm1.cpp DATABASE)
client_add_test(shell test_Banner.cpp)
client_add_test(shell test_frmAbout.cpp)
client_add_test(shell test_FormHelpers.cpp)
client_add_test(shell test_EveryWindowReadable.cpp DATABASE)
client_add_test(shell test_EveryWindowSmaller.cpp DATABASE)
client_add_test(shell test_EveryWindowPanels.cpp DATABASE)
client_add_test(shell test_EveryWindowUnregistered.cpp DATABASE)
client_add_test(shell test_EveryWindowReach.cpp DATABASE)
client_add_test(shell test_EveryWindowGrids.cpp DATABASE)
# A screen that holds the largest main window the tests try: the main window
# stands for the screen, and a window shown as one of its own is bounded by
# both.
foreach(reading test_EveryWindowReadable test_EveryWindowSmaller test_EveryWindowPanels test_EveryWindowUnregistered test_EveryWindowReach test_EveryWindowGrids)
    set_property(TEST shell/${reading} APPEND PROPERTY
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
endforeach()
client_add_test(shell test_EveryKey.cpp DATABASE)
client_add_test(shell test_EveryKeySmaller.cpp DATABASE)
client_add_test(shell test_EveryKeyAtDesignSize.cpp DATABASE)
client_add_test(shell test_EveryWindowTabRound.cpp DATABASE)
# Each walk takes a minute or two on two processors; on a machine many
# programs share it may take several times that, so each has a time of its
# own beyond the default time of a test.
foreach(walk test_EveryKey test_EveryKeySmaller test_EveryKeyAtDesignSize test_EveryWindowTabRound)
    set_property(TEST shell/${walk} APPEND PROPERTY
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
    set_property(TEST shell/${walk} PROPERTY TIMEOUT 1200)
endforeach()
client_add_test(shell test_TabInTextBoxes.cpp)
client_add_test(shell test_OneLineBoxes.cpp)
client_add_test(shell test_RaisedPanels.cpp)
client_add_test(shell test_FocusInTheArea.cpp)
client_add_test(shell test_KeyWalk.cpp)
# The client's own program, started with a plugin it loads from the test's
# plugin folder (QT_QPA_GENERIC_PLUGINS) that drives it as a user does.
client_add_test(shell test_ClientStart.cpp OWN_PROGRAM)
client_test_target(shell test_ClientStart.cpp program)
add_library(clientdriver MODULE ${CMAKE_CURRENT_SOURCE_DIR}/shell/ClientDriver.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/shell/ClientDriver.json)
target_link_libraries(clientdriver PRIVATE client Qt6::Test)
target_include_directories(clientdriver PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
set_target_properties(clientdriver PROPERTIES
    AUTOMOC ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/plugins/generic)
add_dependencies(${program} quenlor htmlbodyview clientdriver)
target_compile_definitions(${program} PRIVATE
    QUENLOR_CLIENT_PROGRAM="$<TARGET_FILE:quenlor>"
    QUENLOR_DRIVER_PLUGINS="${CMAKE_CURRENT_BINARY_DIR}/plugins")
client_add_test(shell test_MenuByKeys.cpp DATABASE)
# The walks slowed beside the quiet ones spend most of their time waiting, as
# on a busy machine: a part of their own, which ctest runs beside the walk of
# every window.
# The slowed walks run on GLib's loop too, the one the client runs on.
client_add_test(shell test_RandomWalk.cpp DATABASE PARTS "everyWindow" "slowedAsQuiet walksThatFrozeEnd"
    GLIB_LOOP slowedAsQuiet)
client_add_test(shell test_KeysLand.cpp)
# The main window at both sizes on a screen that holds it.
foreach(walk test_MenuByKeys test_RandomWalk test_RandomWalk.slowedAsQuiet test_RandomWalk.slowedAsQuiet.glib)
    set_property(TEST shell/${walk} APPEND PROPERTY
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
endforeach()
client_add_test(shell test_DesktopKeys.cpp)
set_property(TEST shell/test_DesktopKeys APPEND PROPERTY
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
client_add_test(shell test_AmountsAndOpinionsWhole.cpp)
set_property(TEST shell/test_AmountsAndOpinionsWhole APPEND PROPERTY
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
client_add_test(shell test_ListsAndBoxes.cpp)
set_property(TEST shell/test_ListsAndBoxes APPEND PROPERTY
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
client_add_test(shell test_WindowSwitching.cpp DATABASE GLIB_LOOP)
client_add_test(shell test_SavesAtTwoStations.cpp)
# Dates typed whole, on GLib's loop too, the one the client runs on.
client_add_test(shell test_DatesTypedWhole.cpp GLIB_LOOP)
foreach(dates test_DatesTypedWhole test_DatesTypedWhole.glib)
    set_property(TEST shell/${dates} APPEND PROPERTY
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
endforeach()
# Ways out with typing, on GLib's loop too.
client_add_test(shell test_LeavingAsksFirst.cpp DATABASE GLIB_LOOP)
client_add_test(shell test_AttendanceOpensMaximised.cpp)
set_property(TEST shell/test_AttendanceOpensMaximised APPEND PROPERTY
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
# The combo boxes and groups of options of every window, at both sizes.
client_add_test(shell test_ChoicesByKeys.cpp DATABASE)
set_property(TEST shell/test_ChoicesByKeys APPEND PROPERTY
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
# Enter presses no button a window does not name, at both sizes.
client_add_test(shell test_EnterInDialogs.cpp)
set_property(TEST shell/test_EnterInDialogs APPEND PROPERTY
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
# Text boxes keep what is pasted and typed, in every window at both sizes.
client_add_test(shell test_TextBoxesKeepText.cpp)
set_property(TEST shell/test_TextBoxesKeepText APPEND PROPERTY
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/shell/LargeScreen.json")
