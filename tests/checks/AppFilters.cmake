# The client's rules that act on every widget of a kind stand in one ordered
# list (platform/ApplicationRules): one filter on the application object hands
# each event to them in turn, and a new rule takes its place there through
# platform::installRule. Outside platform/ApplicationRules.cpp this check
# fails, with the file and line, on an event filter installed on the
# application object:
# - on qApp or qGuiApp;
# - on what instance() of an application class returns (QCoreApplication,
#   QGuiApplication, QApplication, platform::Application or any class so
#   named), cast or not, the call broken over lines or not;
# - on a name that holds the application: one declared of an application
#   class (a class of ours built on one, however deep, included), or given
#   qApp or an instance() where it is declared or later, in the file or the
#   header of its pair (a member);
# - by the application itself: installEventFilter(...) with no object, on
#   `this` or qualified, in a file that declares a class built on an
#   application class, or whose header does; and an application class's
#   installEventFilter named by its class anywhere.
# A filter installed on a widget, a viewport or any other object is not
# looked at, nor are comments and texts. A call broken over lines counts on
# the line where the application is named.
# ALLOWED names a file of pairs "<path from SOURCE_DIR>: <why>" whose files
# may; an entry without its reason, or one whose file installs none, fails.
#
# cmake -DSOURCE_DIR=<project>/src [-DALLOWED=<file>] -P AppFilters.cmake

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

read_path_allow_list()

set(space "[ \t\r\n]*")
set(word "[A-Za-z_][A-Za-z0-9_]*")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)

# The application classes: Qt's three and every class of ours built on one of
# them, however deep (a declaration's bases read up to its brace).
set(application_classes QCoreApplication QGuiApplication QApplication)
set(declarations "")
foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    if(NOT text MATCHES "(class|struct)[^;{]*:")
        continue()
    endif()
    make_listable(text)
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "(class|struct)${space}${word}${space}(final${space})?:[^:][^{;]*\\{" found_here "${text}")
    list(APPEND declarations ${found_here})
endforeach()
set(grown ON)
while(grown)
    set(grown OFF)
    foreach(declaration IN LISTS declarations)
        declared_bases("${declaration}" class bases)
        if(class IN_LIST application_classes)
            continue()
        endif()
        foreach(base IN LISTS bases)
            if(base IN_LIST application_classes)
                list(APPEND application_classes ${class})
                set(grown ON)
                break()
            endif()
        endforeach()
    endforeach()
endwhile()
list(JOIN application_classes "|" application_class)
set(application_class "(${application_class})")

# The application as an expression: the macros, or instance() of an
# application class (qualified or not; any class named ...Application).
set(instance "(${word}${space}::${space})*[A-Za-z0-9_]*Application${space}::${space}instance${space}\\(${space}\\)")
set(application "(q(Gui)?App|${instance})")
# A cast of it, or of a name, up to the object the call is made on.
set(cast "(${word}_cast${space}<[^<>]*>${space}\\(${space}|\\(${space}${word}${space}[*&]${space}\\)${space}|\\*${space})*")

# report(<source> <spelling>): adds the line of the spelling's first place
# in the text not reported yet, and blanks that place (its lines kept) so
# that the next one is found. A spelling starts with what stands before the
# call (so that it is not found inside a longer name); the line is the
# call's.
function(report source spelling)
    spelling_place()
    string(REGEX MATCH "^[^A-Za-z_(*]*" lead "${spelling}")
    string(REGEX MATCHALL "\n" breaks "${lead}")
    list(LENGTH breaks lead_lines)
    math(EXPR line "${line} + ${lead_lines}")
    shown_spelling()
    string(REGEX REPLACE "^[^A-Za-z_(*]+" "" shown "${shown}")
    set(found "${found}${SOURCE_DIR}/${source}:${line}: an event filter on the application: ${shown}\n" PARENT_SCOPE)
    blank_spelling()
endfunction()

set(used "")
foreach(source IN LISTS sources)
    if(source STREQUAL "platform/ApplicationRules.cpp")
        continue()
    endif()
    file(READ ${SOURCE_DIR}/${source} text)
    if(NOT text MATCHES "installEventFilter")
        continue()
    endif()
    make_listable(text)
    code_only(text)
    # The file and the header of its pair, for what they declare.
    set(declared "${text}")
    string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
    if(NOT header STREQUAL source AND EXISTS ${SOURCE_DIR}/${header})
        file(READ ${SOURCE_DIR}/${header} header_text)
        make_listable(header_text)
        code_only(header_text)
        string(APPEND declared "\n${header_text}")
    endif()

    # The names that hold the application: declared of an application class
    # (a function returning one is never called through the name alone), or
    # given the application where declared or later.
    set(holders "")
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_:])(${word}${space}::${space})*${application_class}${space}[*&]*${space}(const${space})?${word}"
        typed "${declared}")
    string(REGEX MATCHALL "(${word}${space}=|${word}[ \t\r\n*&]+${word}${space}(\\{|\\())${space}${cast}${application}"
        given "${declared}")
    foreach(declaration IN LISTS typed given)
        if(declaration MATCHES "^(new|return|throw|co_return|co_yield)[ \t\r\n]")
            # An object made or handed on, not a name.
            continue()
        elseif(declaration MATCHES "(${word})${space}(=|\\{|\\()${space}${cast}${application}$")
            list(APPEND holders "${CMAKE_MATCH_1}")
        elseif(declaration MATCHES "(${word})$" AND NOT CMAKE_MATCH_1 STREQUAL "const")
            list(APPEND holders "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES holders)
    set(holder "")
    if(holders)
        list(JOIN holders "|" holder)
        set(holder "|${holder}")
    endif()

    # A filter installed on the application, named or held.
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_])${cast}(${application}${holder})[ \t\r\n)]*(->|\\.)${space}installEventFilter${space}\\("
        calls "${text}")
    # An application class's own, named by its class.
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_:])(${word}${space}::${space})*${application_class}${space}::${space}installEventFilter${space}\\("
        qualified "${text}")
    list(APPEND calls ${qualified})
    # The application's own, in a file of an application class: no object,
    # `this` or a qualified name.
    if(declared MATCHES "(class|struct)${space}${word}${space}(final${space})?:(${space}|[^:][^{;]*[^A-Za-z0-9_])${application_class}[ \t\r\n,{<]")
        string(REGEX MATCHALL "(^|[^A-Za-z0-9_.>: \t\r\n])${space}(this${space}->${space}|(${word}${space}::${space})+)?installEventFilter${space}\\("
            own "${text}")
        foreach(call IN LISTS own)
            if(NOT call MATCHES "${application_class}${space}::${space}installEventFilter")
                list(APPEND calls "${call}")
            endif()
        endforeach()
    endif()
    foreach(call IN LISTS calls)
        if(source IN_LIST allowed)
            list(APPEND used ${source})
        else()
            report(${source} "${call}")
        endif()
    endforeach()
endforeach()

report_unused_paths()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "A rule for every widget of a kind takes its place in the application's list through "
        "platform::installRule (platform/ApplicationRules.h) and installs no filter of its own on the application; "
        "an exception goes into the allow-list with its reason.")
endif()
