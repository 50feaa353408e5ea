# A test that makes a widget runs under the client's own application object
# with the focus check on (QUENLOR_GUARDED_TEST_MAIN, support/GuardedMain.h):
# under a plain application a window meets none of the client's rules, a
# handler's error ends the program rather than going through the error
# channel, and a focus the user cannot see passes. This check fails, with the
# file and line, on a test file (test_*.cpp) whose main is QTEST_MAIN and
# that makes a widget:
# - it includes a header of Qt's widgets (<QWidget>, <QLineEdit>, ...);
# - it includes a header of the client that declares a class built on a
#   widget (CheckText.cmake's widget_headers), or a header beside the tests
#   that includes one of either, however deep (the shared fixtures under
#   support/ are not followed: the service tests include them too);
# - it shows something: show(), showMaximized(), showNormal(),
#   showFullScreen(), platform::showAndWait(), or waits for a window to be
#   exposed or active.
# A main that makes no application for widgets (QTEST_GUILESS_MAIN,
# QTEST_APPLESS_MAIN) is not looked at, nor are comments and texts.
# ALLOWED names a file of pairs "<path from TESTS_DIR>: <why>" whose files
# may; an entry without its reason, or one whose file needs none, fails.
#
# cmake -DSOURCE_DIR=<project>/src [-DTESTS_DIR=<project>/tests] [-DALLOWED=<file>] -P GuardedTests.cmake
# (with no TESTS_DIR, the tests and the client's headers are both read from
# SOURCE_DIR; the checks' own sample folders under TESTS_DIR/checks are not
# read.)

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

if(NOT TESTS_DIR)
    set(TESTS_DIR ${SOURCE_DIR})
endif()

read_path_allow_list()

file(GLOB_RECURSE client_headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h)
widget_headers(${SOURCE_DIR} "${client_headers}" client_widgets)

# Qt's widget classes a test makes, each by its own header.
set(qt_widgets
    "${check_widget_bases}|QAbstractButton|QCheckBox|QRadioButton|QToolButton|QSpinBox|QDoubleSpinBox|QDateEdit"
    "|QTimeEdit|QDateTimeEdit|QMessageBox|QMenu|QMenuBar|QScrollBar|QSplitter|QHeaderView|QProgressBar|QSlider"
    "|QTextBrowser|QToolBar|QStatusBar|QMdiSubWindow|QDialogButtonBox|QFileDialog|QPrintDialog|QCompleter")
string(JOIN "" qt_widgets ${qt_widgets})
string(REPLACE "|FlexGrid" "" qt_widgets "${qt_widgets}")
string(REPLACE "ChildWindow|" "" qt_widgets "${qt_widgets}")

set(space "[ \t\r\n]*")
set(shows "(\\.|->)${space}show(Maximized|Normal|FullScreen)?${space}\\(${space}\\)|(^|[^A-Za-z0-9_])showAndWait${space}\\(|qWaitForWindow(Exposed|Active)${space}\\(")

# makes_widgets(<path> <folder of the includer> <variable>): sets `variable`
# to what in the file at `path` (a test or a header beside the tests) makes
# it one that makes widgets, or to nothing. Headers beside the tests are
# followed through their includes; `seen` keeps each read once.
function(makes_widgets path variable)
    set(${variable} "" PARENT_SCOPE)
    list(APPEND seen ${path})
    set(seen "${seen}" PARENT_SCOPE)
    get_filename_component(folder ${path} DIRECTORY)
    file(READ ${path} text)
    make_listable(text)
    # The includes, before their texts are emptied.
    string(REGEX MATCHALL "#[ \t]*include[ \t]*[<\"][^>\"\n]+[>\"]" includes "${text}")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^#[ \t]*include[ \t]*" "" include "${include}")
        string(REGEX REPLACE "^[<\"]|[>\"]$" "" header "${include}")
        if(include MATCHES "^<")
            if(header MATCHES "^(${qt_widgets})$")
                set(${variable} "it includes <${header}>" PARENT_SCOPE)
                return()
            endif()
            continue()
        endif()
        if(header IN_LIST client_widgets)
            set(${variable} "it includes ${header}, a widget of the client" PARENT_SCOPE)
            return()
        endif()
        # The shared fixtures (support/) serve the service tests as well: a
        # test that makes a window through them names the window too.
        if(header MATCHES "^support/")
            continue()
        endif()
        foreach(beside IN ITEMS ${folder}/${header} ${TESTS_DIR}/${header})
            get_filename_component(beside ${beside} ABSOLUTE)
            if(EXISTS ${beside} AND NOT IS_DIRECTORY ${beside} AND NOT beside IN_LIST seen
               AND NOT beside MATCHES "\\.moc$")
                makes_widgets(${beside} through)
                set(seen "${seen}" PARENT_SCOPE)
                if(through)
                    set(${variable} "it includes ${header}, and ${through}" PARENT_SCOPE)
                    return()
                endif()
            endif()
        endforeach()
    endforeach()
    code_only(text)
    if(text MATCHES "${shows}")
        string(REGEX MATCH "show[A-Za-z]*|qWaitForWindow[A-Za-z]*" shown "${CMAKE_MATCH_0}")
        set(${variable} "it calls ${shown}()" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE tests RELATIVE ${TESTS_DIR} ${TESTS_DIR}/test_*.cpp)
list(FILTER tests EXCLUDE REGEX "^checks/")

set(used "")
foreach(test IN LISTS tests)
    file(READ ${TESTS_DIR}/${test} text)
    make_listable(text)
    code_only(text)
    if(NOT text MATCHES "(^|[^A-Za-z0-9_])(QTEST_MAIN${space}\\()")
        continue()
    endif()
    set(spelling "${CMAKE_MATCH_2}")
    set(seen "")
    makes_widgets(${TESTS_DIR}/${test} why)
    if(NOT why)
        continue()
    endif()
    if(test IN_LIST allowed)
        list(APPEND used ${test})
        continue()
    endif()
    spelling_place()
    string(APPEND found "${TESTS_DIR}/${test}:${line}: a test that makes a widget runs under a plain application "
        "(${why})\n")
endforeach()

report_unused_paths()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "Run a test that makes a widget with QUENLOR_GUARDED_TEST_MAIN (support/GuardedMain.h), under "
        "the client's application object with the focus check on; an exception goes into the allow-list with its "
        "reason.")
endif()
