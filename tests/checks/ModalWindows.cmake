# A window shown modally goes through platform::showAndWait, which makes it a
# window of its own over the middle of its opener's main window, within that
# window's frame. Everywhere but in showAndWait's own file
# (platform/focus/ChildWindow.cpp) this check fails, with the file and line, on a
# window made modal by hand:
# - setWindowModality(...) and setModal(...), on any object;
# - the attribute Qt::WA_ShowModal;
# - setModality(...), as a window's handle is made modal;
# - exec() with nothing between its brackets (a dialog's or a window's own
#   wait, or an event loop of one's own), on an object, a pointer, a class or
#   a dialog's own (`return exec();`); an exec that is handed something (a
#   statement, a menu's place) is no window's, unless it is an event loop's:
#   one handed an event loop's flags (`QEventLoop::ExcludeUserInputEvents`,
#   `AllEvents`, ...), or called on a name the file declares a QEventLoop;
# - open() with nothing between its brackets, a dialog's modal show without
#   a wait, and open(receiver, SLOT(...)) (or SIGNAL), the same show that
#   calls the receiver when the dialog closes (a file or a connection is
#   opened with something else, or reopened);
# - the static dialogs of Qt (QFontDialog::getFont, QColorDialog::getColor,
#   QInputDialog::get..., QFileDialog::get..., QMessageBox::information and
#   its siblings), each a modal window of its own: fonts and files are chosen
#   through platform::FileDialogService, boxes shown through the platform's
#   message service.
# Comments and texts are not looked at.
# ALLOWED names a file of pairs "<path from SOURCE_DIR>: <why>" whose files
# may; an entry without its reason, or one whose file does none of the
# above, fails.
#
# cmake -DSOURCE_DIR=<project>/src [-DALLOWED=<file>] -P ModalWindows.cmake

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

read_path_allow_list()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
# showAndWait itself makes its window modal and waits for it.
list(REMOVE_ITEM sources platform/focus/ChildWindow.cpp)

set(space "[ \t]*")
set(ways
    "setWindowModality${space}\\("
    "(^|[^A-Za-z0-9_])setModal${space}\\("
    "(^|[^A-Za-z0-9_])setModality${space}\\("
    "WA_ShowModal"
    "(^|[^A-Za-z0-9_])exec${space}\\(${space}\\)"
    "(^|[^A-Za-z0-9_])open${space}\\(${space}\\)"
    "(^|[^A-Za-z0-9_])open${space}\\([^;]*,${space}(SLOT|SIGNAL)${space}\\("
    "(^|[^A-Za-z0-9_])exec${space}\\([^;]*(QEventLoop${space}::|(^|[^A-Za-z0-9_])(AllEvents|ExcludeUserInputEvents|ExcludeSocketNotifiers|WaitForMoreEvents|DialogExec|EventLoopExec)([^A-Za-z0-9_]|$))"
    "Q(Font|Color|Input|File)Dialog${space}::${space}get[A-Za-z]*${space}\\("
    "QMessageBox${space}::${space}(information|question|warning|critical|about|aboutQt)${space}\\(")
# What a text holds (an escaped character or any but the quote).
set(inside "([^\"\\\\]|\\\\.)*")

set(used "")
foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    make_listable(text)
    # Block comments blanked, their lines kept.
    string(REGEX MATCHALL "/\\*([^*]|\\*+[^*/])*\\*+/" blocks "${text}")
    foreach(block IN LISTS blocks)
        string(REGEX REPLACE "[^\n]" " " blank "${block}")
        string(REPLACE "${block}" "${blank}" text "${text}")
    endforeach()
    # The names the file declares an event loop: a wait through any of them
    # is a modal wait of its own, whatever it is handed.
    string(REGEX MATCHALL "QEventLoop[ \t*&]+[A-Za-z_][A-Za-z0-9_]*|[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*new[ \t]+QEventLoop"
           loops "${text}")
    set(loop_ways "")
    foreach(loop IN LISTS loops)
        string(REGEX REPLACE "^QEventLoop[ \t*&]+|[ \t]*=.*$" "" loop "${loop}")
        list(APPEND loop_ways "(^|[^A-Za-z0-9_])${loop}${space}(\\.|->)${space}exec${space}\\(")
    endforeach()
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        # The line without its comment (from a // that no text holds on),
        # then without its texts.
        string(REGEX REPLACE "^(([^\"/]|\"${inside}\"|/[^/\"])*)//.*$" "\\1" code "${line}")
        string(REGEX REPLACE "\"${inside}\"" "\"\"" code "${code}")
        foreach(way IN LISTS ways loop_ways)
            if(code MATCHES "${way}")
                if(source IN_LIST allowed)
                    list(APPEND used ${source})
                else()
                    string(STRIP "${code}" shown)
                    string(APPEND found "${SOURCE_DIR}/${source}:${number}: a window made modal by hand: ${shown}\n")
                endif()
                break()
            endif()
        endforeach()
    endforeach()
endforeach()

report_unused_paths()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "Show a modal window through platform::showAndWait (platform/focus/ChildWindow.h), which places it "
        "over its opener's main window and waits for it; an exception goes into the allow-list with its reason.")
endif()
