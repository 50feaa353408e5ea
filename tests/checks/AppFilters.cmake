# The client's rules that act on every widget of a kind stand in one ordered
# list (platform/focus/ApplicationRules): one filter on the application object hands
# each event to them in turn, and a new rule takes its place there through
# platform::installRule. Outside platform/focus/ApplicationRules.cpp this check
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
# The rules' list also holds what moves the focus for every window (the focus
# followers). So this check fails too, with the file and line, on code that
# moves the focus from outside the list:
# - a connection to the application's focusChanged or focusObjectChanged
#   (named as a member, `::focusChanged`, or in SIGNAL(...));
# - a queued call, QTimer::singleShot or QMetaObject::invokeMethod, whose
#   own text (its brackets matched) moves the focus: it calls setFocus,
#   clearFocus, focusNextChild, focusPreviousChild or focusNextPrevChild, or
#   a function whose name says it gives the focus (one starting with `focus`
#   or ending in `Focus`: focusFirstIn, settleFocus), Qt's readers of the
#   focus (hasFocus, focusWidget, focusProxy, focusPolicy, ...) left out.
# Each is told by its owner, the class or function whose definition starts at
# the line's start before it (a member defined apart counts to its class). An
# owner that logs as a rule of the list (ruleChanged, ruleTook or installRule
# with a Rule::), or a class the file installs as one (installRule(Rule::…,
# new <class>…)), is a rule's member and passes. Any other stands in ALLOWED
# as "<path> <owner>: <why>" and logs as the rules do under its own name
# (moverChanged("<owner>", ...)); an entry whose owner moves nothing, or
# whose owner does not log so, fails. Not seen: a focus moved through a
# function whose name does not say so, and a definition that starts indented
# counts to the one before it.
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

# The focus movers.
set(readers "hasFocus|focusWidget|focusProxy|focusPolicy|focusObject|focusWindow|focusChanged|focusObjectChanged"
    "|focusWindowChanged|focusInEvent|focusOutEvent|focusReason|focusInFocusChain")
string(JOIN "" readers ${readers})
set(mover_call "(setFocus|clearFocus|focus[A-Za-z0-9_]*|[A-Za-z0-9_]*Focus)${space}\\(")
set(queued "(QTimer${space}::${space}singleShot|QMetaObject${space}::${space}invokeMethod)${space}\\(")
set(focus_signal "(::${space}|SIGNAL${space}\\(${space})focus(Object)?Changed([^A-Za-z0-9_]|$)")
set(installed "installRule${space}\\(${space}(platform${space}::${space})?Rule${space}::${space}${word}${space},${space}new${space}")
set(rule_log "(ruleChanged|ruleTook|installRule)${space}\\(${space}(platform${space}::${space})?Rule${space}::")

# call_text(<text> <variable>): of a text that starts with a call's opening
# bracket, that call's own text up to its closing one.
function(call_text text variable)
    set(depth 0)
    set(taken "")
    set(rest "${text}")
    while(rest MATCHES "^([^()]*)([()])")
        string(APPEND taken "${CMAKE_MATCH_0}")
        string(LENGTH "${CMAKE_MATCH_0}" length)
        string(SUBSTRING "${rest}" ${length} -1 rest)
        if(CMAKE_MATCH_2 STREQUAL "(")
            math(EXPR depth "${depth} + 1")
        else()
            math(EXPR depth "${depth} - 1")
        endif()
        if(depth EQUAL 0)
            break()
        endif()
    endwhile()
    set(${variable} "${taken}" PARENT_SCOPE)
endfunction()

# moves_focus(<text> <variable>): whether the text calls what moves the focus.
function(moves_focus text variable)
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_])${mover_call}" calls "${text}")
    foreach(call IN LISTS calls)
        string(REGEX REPLACE "^[^A-Za-z0-9_]" "" call "${call}")
        string(REGEX REPLACE "[ \t\r\n]*\\($" "" call "${call}")
        if(NOT call MATCHES "^(${readers})$")
            set(${variable} ON PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${variable} OFF PARENT_SCOPE)
endfunction()

# report_mover(<source> <line> <owner>): a line for the mover at `line`
# (of `lines`), shown as its line reads.
function(report_mover source line owner)
    math(EXPR index "${line} - 1")
    list(GET lines ${index} spelling)
    shown_spelling()
    string(STRIP "${shown}" shown)
    set(found "${found}${SOURCE_DIR}/${source}:${line}: the focus moved outside the rules' list, by ${owner}: ${shown}\n"
        PARENT_SCOPE)
endfunction()

set(used "")
foreach(source IN LISTS sources)
    if(source STREQUAL "platform/focus/ApplicationRules.cpp")
        continue()
    endif()
    file(READ ${SOURCE_DIR}/${source} source_text)
    if(source_text MATCHES "installEventFilter")
        set(text "${source_text}")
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
    endif()
    if(source_text MATCHES "focus(Object)?Changed|singleShot|invokeMethod")
        set(text "${source_text}")
        make_listable(text)
        # The raw lines, for the name an owner logs under (code_only empties texts).
        string(REPLACE "\n" ";" raw_lines "${text}")
        code_only(text)
        # The file cut into its owners' parts: a part starts at a line that
        # starts a class's or a function's definition.
        string(REPLACE "\n" ";" lines "${text}")
        set(owners "")
        set(number 0)
        set(owner "")
        set(part_start 1)
        set(parts 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            set(starts "")
            if(line MATCHES ";[ \t]*$")
                # A declaration, or a statement.
            elseif(line MATCHES "^(class|struct)[ \t]+([^ \t:;{]+)")
                set(starts "${CMAKE_MATCH_2}")
            elseif(line MATCHES "^[A-Za-z_~][^;(]*\\("
                   AND NOT line MATCHES "^(namespace|using|template|typedef|return|if|for|while|switch|Q_[A-Z_]+)[^A-Za-z0-9_]")
                string(REGEX MATCH "([^ \t*&(]+)[ \t]*\\(" name "${line}")
                set(name "${CMAKE_MATCH_1}")
                if(name MATCHES "([^:]+)::[^:]+$")
                    set(name "${CMAKE_MATCH_1}")
                    string(REGEX REPLACE ".*::" "" name "${name}")
                endif()
                set(starts "${name}")
            endif()
            if(starts)
                math(EXPR parts "${parts} + 1")
                set(owner "${starts}")
                set(part_owner_${parts} "${owner}")
                set(part_line_${parts} ${number})
                set(part_text_${parts} "")
                if(NOT owner IN_LIST owners)
                    set(raw_text_${owner} "")
                endif()
                list(APPEND owners "${owner}")
            endif()
            if(parts GREATER 0)
                string(APPEND part_text_${parts} "${line}\n")
                math(EXPR index "${number} - 1")
                list(GET raw_lines ${index} raw_line)
                string(APPEND raw_text_${owner} "${raw_line}\n")
            endif()
        endforeach()
        list(REMOVE_DUPLICATES owners)
        foreach(owner IN LISTS owners)
            set(owner_text_${owner} "")
        endforeach()
        foreach(part RANGE 1 ${parts})
            if(parts GREATER 0)
                set(owner "${part_owner_${part}}")
                string(APPEND owner_text_${owner} "${part_text_${part}}")
            endif()
        endforeach()

        foreach(part RANGE 1 ${parts})
            if(parts EQUAL 0)
                break()
            endif()
            set(owner "${part_owner_${part}}")
            set(movers "")
            set(rest "${part_text_${part}}")
            # Connections to the application's focus change, and queued calls
            # that move the focus.
            while(rest MATCHES "${focus_signal}|${queued}")
                set(spelling "${CMAKE_MATCH_0}")
                string(FIND "${rest}" "${spelling}" at)
                string(SUBSTRING "${rest}" 0 ${at} before)
                string(REGEX MATCHALL "\n" breaks "${before}")
                list(LENGTH breaks down)
                string(LENGTH "${spelling}" length)
                set(moves ON)
                if(spelling MATCHES "^${queued}$")
                    math(EXPR open "${at} + ${length} - 1")
                    string(SUBSTRING "${rest}" ${open} -1 from_bracket)
                    call_text("${from_bracket}" call)
                    moves_focus("${call}" moves)
                endif()
                string(REGEX REPLACE "[^\n]" " " blank "${spelling}")
                math(EXPR after "${at} + ${length}")
                string(SUBSTRING "${rest}" ${after} -1 tail)
                set(rest "${before}${blank}${tail}")
                if(moves)
                    math(EXPR line "${part_line_${part}} + ${down}")
                    list(APPEND movers ${line})
                endif()
            endwhile()
            if(NOT movers)
                continue()
            endif()
            if(owner_text_${owner} MATCHES "${rule_log}" OR text MATCHES "${installed}${owner}${space}[({]")
                continue()   # a rule's own member, or the rule itself
            endif()
            if("${source} ${owner}" IN_LIST allowed)
                list(APPEND used "${source} ${owner}")
                if(NOT raw_text_${owner} MATCHES "moverChanged${space}\\(${space}\"${owner}\"")
                    string(APPEND found "${SOURCE_DIR}/${source}: ${owner} moves the focus outside the rules' list and does "
                        "not log it as they do (moverChanged(\"${owner}\", ...))\n")
                endif()
                continue()
            endif()
            foreach(line IN LISTS movers)
                report_mover(${source} ${line} "${owner}")
            endforeach()
        endforeach()
        foreach(part RANGE 1 ${parts})
            if(parts GREATER 0)
                unset(part_text_${part})
            endif()
        endforeach()
        foreach(owner IN LISTS owners)
            unset(owner_text_${owner})
            unset(raw_text_${owner})
        endforeach()
    endif()
endforeach()

report_unused_paths()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "A rule for every widget of a kind takes its place in the application's list through "
        "platform::installRule (platform/focus/ApplicationRules.h), installs no filter of its own on the application and "
        "moves the focus only as a member of that list; an exception goes into the allow-list with its reason and "
        "logs as the rules do.")
endif()
