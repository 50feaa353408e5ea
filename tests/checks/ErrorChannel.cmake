# Windows report what their handlers catch through their platform::ErrorReport
# and decide by an error's kind or number, never by its words. Outside the
# platform layer this check fails, with the file and line, on
# - reading the words of a caught error (e.description(), e.what()), which a
#   box of the window's own or a comparison of texts would need;
# - a call of showError, qualified or not, the platform's own step under
#   ErrorReport;
# - a call of errorText, which words an error for a box of the caller's own,
#   past the report that logs it;
# - reading the statement of a caught error (e.sql()) to decide by it;
# - a message box of the window's own inside a catch (messages().show,
#   plain, info ..., the same called on a name the file declares as a
#   MessageService reference or pointer or as an auto one given messages()
#   or its address, QMessageBox), past the report;
# - an empty catch with no comment saying why nothing is done, its braces on
#   the catch's line, the opening one there and the closing one on the next,
#   or both on lines of their own;
# - a catch of AppError, the only catch of its try, whose body only hands the
#   error to the window's report (errors_.show(e), errors_.as(...).show(e) or
#   errors_(e), maybe returned or followed by a return), which the report's
#   run or value says in one line; its braces on its line or on lines of
#   their own.
# A catch that follows or precedes another of its try, one of a narrower kind,
# one that does anything more, and a report of another name or one made on
# the spot are not seen by that last rule;
# - two neighbouring catches of one try that each only hand the error to the
#   window's report, each in a look of its own, and return alike: one report
#   that gives the narrower kind its look (withLook) says that in one call.
#   The first catch's line is named. A pair of which one catch does anything
#   more, or the two return differently, is not seen.
# A caught error is named in any of the forms `const T& e`, `T const& e` and
# `T& e`.
# ALLOWED names a file of pairs "<path from SOURCE_DIR>: <why>" whose files
# may read an error's words.
#
# cmake -DSOURCE_DIR=<project>/src [-DALLOWED=<file>] -P ErrorChannel.cmake

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

set(allowed "")
if(ALLOWED)
    file(STRINGS ${ALLOWED} entries ENCODING UTF-8 REGEX "^[^#].*: ")
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE ": .*" "" path "${entry}")
        list(APPEND allowed ${path})
    endforeach()
endif()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^platform/")

# A catch's body, its blanks folded, that only hands the caught error (NAME)
# to the window's report, maybe in other looks, maybe returning: the leading
# return is the first group, the trailing one the sixth.
set(only_shows "^(return )?errors_ ?(((\\. ?(as|withLook ?<[^>]*>) ?\\(.*\\) ?)*)\\. ?show ?)?\\( ?NAME ?\\) ?,( return[^,]*,)?$")

set(found "")
foreach(source IN LISTS sources)
    # One list item a line, empty lines kept, so that the numbers are the
    # file's: semicolons and square brackets would split or join items.
    file(READ ${SOURCE_DIR}/${source} text)
    # Every finding is on a catch or a call of showError or errorText: a file
    # with none of the three words needs no reading line by line.
    if(NOT text MATCHES "catch|showError|errorText")
        continue()
    endif()
    make_listable(text)
    string(REPLACE "\n" ";" lines "${text}")
    # The names the file's handlers give what they catch.
    set(caught "")
    foreach(line IN LISTS lines)
        if(line MATCHES "catch[ \t]*\\([ \t]*(const[ \t]+)?[A-Za-z_:]+[ \t]*(const[ \t]*)?&[ \t]*([A-Za-z_][A-Za-z0-9_]*)")
            list(APPEND caught ${CMAKE_MATCH_3})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES caught)
    # The names the file keeps the message service in (a reference or a
    # pointer declared as one, or an auto one given messages() or its
    # address).
    set(kept "")
    foreach(line IN LISTS lines)
        if(line MATCHES "MessageService[ \t]*[&*][ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*([=,){]|$)")
            list(APPEND kept ${CMAKE_MATCH_1})
        elseif(line MATCHES "(^|[^A-Za-z0-9_])auto[ \t&*]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[^,]*messages[ \t]*\\([ \t]*\\)")
            list(APPEND kept ${CMAKE_MATCH_2})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES kept)
    list(JOIN kept "|" kept)
    set(number 0)
    set(in_catch OFF)        # within a catch's braces
    set(catch_depth 0)
    set(catch_opened OFF)
    set(empty_catch_at 0)    # a catch whose opening brace ended its line
    set(catch_head_at 0)     # a catch line that ended before its opening brace
    set(report_only_at 0)    # a lone catch of AppError whose body is still read
    set(report_only_brace OFF)   # its opening brace still to come on a line of its own
    set(only_shows_at 0)     # a closed one that only shows, unless another catch follows
    set(catch_closed OFF)    # the last line of code closed a catch
    set(pair_at 0)           # any catch whose body is still read
    set(pair_prev_at 0)      # the catch before it of its try, when that one only showed
    set(pair_prev_return "")
    set(shown_at 0)          # the last catch closed, when it only showed the error
    set(shown_return "")
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        set(whole "${line}")
        # The line without its comment.
        string(REGEX REPLACE "//.*$" "" line "${line}")
        set(code OFF)
        if(line MATCHES "[^ \t]")
            set(code ON)
        endif()
        # A catch that only shows the error, told once the next line of code
        # shows that no other catch of its try follows it.
        if(only_shows_at GREATER 0 AND code)
            if(NOT line MATCHES "^[ \t]*catch[ \t]*\\(")
                string(APPEND found "${SOURCE_DIR}/${source}:${only_shows_at}: a catch that only shows the error through the window's report, which its run or value says in one line\n")
            endif()
            set(only_shows_at 0)
        endif()
        if(shown_at GREATER 0 AND code AND NOT line MATCHES "^[ \t]*catch[ \t]*\\(" AND NOT pair_at GREATER 0)
            set(shown_at 0)
        endif()
        # An empty catch says why it does nothing.
        if(empty_catch_at GREATER 0)
            if(whole MATCHES "^[ \t]*}")
                string(APPEND found "${SOURCE_DIR}/${source}:${empty_catch_at}: an empty catch that says nothing of why\n")
            endif()
            set(empty_catch_at 0)
        endif()
        # Its braces on lines of their own: the catch's line is named.
        if(catch_head_at GREATER 0)
            if(whole MATCHES "^[ \t]*{[ \t]*}[ \t]*$")
                string(APPEND found "${SOURCE_DIR}/${source}:${catch_head_at}: an empty catch that says nothing of why\n")
            elseif(whole MATCHES "^[ \t]*{[ \t]*$")
                set(empty_catch_at ${catch_head_at})
            endif()
            set(catch_head_at 0)
        endif()
        if(line MATCHES "catch[ \t]*\\([^)]*\\)[ \t]*{[ \t]*}")
            string(APPEND found "${SOURCE_DIR}/${source}:${number}: an empty catch that says nothing of why\n")
        elseif(whole MATCHES "catch[ \t]*\\([^)]*\\)[ \t]*{[ \t]*$")
            set(empty_catch_at ${number})
        elseif(whole MATCHES "catch[ \t]*\\([^)]*\\)[ \t]*$")
            set(catch_head_at ${number})
        endif()
        # A lone catch of AppError, its body read until it closes: one that
        # follows another catch of its try (the previous one still open at
        # this line's brace, or closed on the line of code before) or that
        # another follows is passed over.
        if(line MATCHES "(^|[^A-Za-z0-9_])catch[ \t]*\\(")
            set(report_only_at 0)
            set(after_catch OFF)
            if(in_catch AND catch_depth EQUAL 1 AND line MATCHES "^[ \t]*}")
                set(after_catch ON)
            elseif(catch_closed AND line MATCHES "^[ \t]*catch")
                set(after_catch ON)
            endif()
            # Two neighbouring catches that only show the error: the one
            # before, closed on this line or on the line of code before.
            set(pair_prev_at 0)
            if(after_catch AND pair_at GREATER 0)
                string(REGEX REPLACE "[ \t]+" " " body "${pair_body}")
                string(STRIP "${body}" body)
                string(REPLACE "NAME" "${pair_name}" shows "${only_shows}")
                if(body MATCHES "${shows}")
                    set(pair_prev_at ${pair_at})
                    set(pair_prev_return "${CMAKE_MATCH_1}|${CMAKE_MATCH_6}")
                endif()
            elseif(after_catch AND shown_at GREATER 0)
                set(pair_prev_at ${shown_at})
                set(pair_prev_return "${shown_return}")
            endif()
            set(pair_at 0)
            set(shown_at 0)
            if(line MATCHES "catch[ \t]*\\([^)]*&[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\)[ \t]*({(.*))?$")
                set(pair_at ${number})
                set(pair_name "${CMAKE_MATCH_1}")
                set(pair_body "${CMAKE_MATCH_3}")
                set(pair_brace ON)
                if(CMAKE_MATCH_2)
                    set(pair_brace OFF)
                endif()
            endif()
            if(NOT after_catch AND line MATCHES "catch[ \t]*\\([ \t]*(const[ \t]+)?(platform::)?AppError[ \t]*(const[ \t]*)?&[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\)[ \t]*({(.*))?$")
                set(report_only_at ${number})
                set(report_only_name "${CMAKE_MATCH_4}")
                set(report_only_body "${CMAKE_MATCH_6}")
                set(report_only_brace ON)
                if(CMAKE_MATCH_5)
                    set(report_only_brace OFF)
                endif()
            endif()
        elseif(report_only_at GREATER 0 OR pair_at GREATER 0)
            set(read "${line}")
            set(read_pair "${line}")
            if(pair_brace AND line MATCHES "^[ \t]*{(.*)$")
                set(read_pair "${CMAKE_MATCH_1}")
                set(pair_brace OFF)
            endif()
            if(report_only_brace AND line MATCHES "^[ \t]*{(.*)$")
                set(read "${CMAKE_MATCH_1}")
                set(report_only_brace OFF)
            endif()
            if(report_only_at GREATER 0)
                string(APPEND report_only_body " ${read}")
            endif()
            if(pair_at GREATER 0)
                string(APPEND pair_body " ${read_pair}")
            endif()
        endif()
        # A box of the window's own within a catch.
        if(line MATCHES "(^|[^A-Za-z0-9_])catch[ \t]*\\(")
            set(in_catch ON)
            set(catch_depth 0)
            set(catch_opened OFF)
            string(REGEX REPLACE "^.*(^|[^A-Za-z0-9_])catch" "catch" line_from_catch "${line}")
        else()
            set(line_from_catch "${line}")
        endif()
        set(closed_here OFF)
        if(in_catch)
            set(box_call "[ \t]*(\\.|->)[ \t]*(show|info|plain|warning|error|question)[ \t]*\\(")
            if(line_from_catch MATCHES "messages[ \t]*\\([ \t]*\\)${box_call}"
               OR (kept AND line_from_catch MATCHES "(^|[^A-Za-z0-9_.>])(${kept})${box_call}")
               OR line_from_catch MATCHES "QMessageBox")
                string(APPEND found "${SOURCE_DIR}/${source}:${number}: shows a box of its own in a catch, past the window's ErrorReport\n")
            endif()
            string(REGEX REPLACE "[^{]" "" opens "${line_from_catch}")
            string(REGEX REPLACE "[^}]" "" closes "${line_from_catch}")
            string(LENGTH "${opens}" n_open)
            string(LENGTH "${closes}" n_close)
            math(EXPR catch_depth "${catch_depth} + ${n_open} - ${n_close}")
            if(n_open GREATER 0)
                set(catch_opened ON)
            endif()
            if(catch_opened AND catch_depth LESS_EQUAL 0)
                set(in_catch OFF)
                set(closed_here ON)
            endif()
        endif()
        if(code)
            set(catch_closed ${closed_here})
        endif()
        # The lone catch closed on this line: its body without the closing
        # brace, its blanks folded (semicolons read as commas here).
        if(report_only_at GREATER 0 AND NOT in_catch)
            string(REGEX REPLACE "}[^}]*$" "" body "${report_only_body}")
            string(REGEX REPLACE "[ \t]+" " " body "${body}")
            string(STRIP "${body}" body)
            string(REPLACE "NAME" "${report_only_name}" shows "${only_shows}")
            if(body MATCHES "${shows}")
                set(only_shows_at ${report_only_at})
            endif()
            set(report_only_at 0)
        endif()
        # Any catch closed on this line: whether it only showed the error, and
        # whether the one before it of its try did too, returning alike.
        if(pair_at GREATER 0 AND NOT in_catch)
            string(REGEX REPLACE "}[^}]*$" "" body "${pair_body}")
            string(REGEX REPLACE "[ \t]+" " " body "${body}")
            string(STRIP "${body}" body)
            string(REPLACE "NAME" "${pair_name}" shows "${only_shows}")
            if(body MATCHES "${shows}")
                set(shown_at ${pair_at})
                set(shown_return "${CMAKE_MATCH_1}|${CMAKE_MATCH_6}")
                if(pair_prev_at GREATER 0 AND shown_return STREQUAL pair_prev_return)
                    string(APPEND found "${SOURCE_DIR}/${source}:${pair_prev_at}: two neighbouring catches that only show the error, each in a look of its own, which one report's withLook says in one call\n")
                endif()
            endif()
            set(pair_at 0)
            set(pair_prev_at 0)
        endif()
        if(line MATCHES "(^|[^A-Za-z0-9_.>])showError[ \t]*\\(")
            string(APPEND found "${SOURCE_DIR}/${source}:${number}: shows an error past the window's ErrorReport\n")
        endif()
        if(line MATCHES "(^|[^A-Za-z0-9_.>])errorText[ \t]*\\(")
            string(APPEND found "${SOURCE_DIR}/${source}:${number}: words an error for a box past the window's ErrorReport\n")
        endif()
        if(NOT source IN_LIST allowed)
            foreach(name IN LISTS caught)
                if(line MATCHES "(^|[^A-Za-z0-9_.])${name}[ \t]*(\\.|->)[ \t]*(description|what)[ \t]*\\(")
                    string(APPEND found "${SOURCE_DIR}/${source}:${number}: reads the words of a caught error\n")
                endif()
                if(line MATCHES "(^|[^A-Za-z0-9_.])${name}[ \t]*(\\.|->)[ \t]*sql[ \t]*\\(")
                    string(APPEND found "${SOURCE_DIR}/${source}:${number}: reads the statement of a caught error\n")
                endif()
            endforeach()
        endif()
    endforeach()
    if(only_shows_at GREATER 0)
        string(APPEND found "${SOURCE_DIR}/${source}:${only_shows_at}: a catch that only shows the error through the window's report, which its run or value says in one line\n")
    endif()
endforeach()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "Report a caught error through the window's platform::ErrorReport, and tell errors apart "
        "by their kind or number, not by their words.")
endif()
