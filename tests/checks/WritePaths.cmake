# Every path of the client that writes stands in the table of write paths
# (tests/checks/write_paths.txt, read from ALLOWED, else from write_paths.txt
# in SOURCE_DIR), each with its guard against a second station's work or the
# reason it needs none.
#
# A write path is a function (a member function by its class, a function of a
# file by its name; a lambda counts as the function it is written in) whose
# text literals hold a statement that writes: INSERT, UPDATE, DELETE, MERGE,
# TRUNCATE, UPSERT or REPLACE INTO, in any case of its letters, as a word,
# within one literal or across the literals of the function read one after
# another (a word split over two texts), or whose code calls writeBlob
# (Db::writeBlob, a stored value written in pieces, no statement's text in
# sight). A raw literal, R"(...)" or R"x(...)x" with its delimiter, is one
# literal however many lines it runs over. Overloads share their entry.
#
# The table has one line per path: "<file under src/> | <function> | <guard>:
# <how it holds>", the guard one of
#   as read   the statement writes only while the row holds what the window
#             read (platform::AsRead or the row's own columns), its row count
#             checked;
#   state     the statement's condition on the state the user acted on (still
#             waiting here, still a draft, not yet submitted), its row count
#             checked;
#   lock      the dialect's row lock is taken before what was read is judged;
#   new       it only inserts rows of their own key, so both stations' rows
#             stay;
#   within X  it runs inside X's transaction, under X's guard (X a function
#             the table lists);
#   none      no guard is needed, for the reason given.
# Lines starting with # and empty lines are read as comments.
#
# This check fails, with the file and line, on:
# - a write path the table does not list;
# - a literal holding a statement that writes outside any function (a
#   constant of a file or a namespace, or a #define, its lines continued by
#   a backslash too): write it in the function that runs it;
# - an entry that names no write path (any more), an entry listed twice, an
#   entry without one of the guards above and a reason after it, an entry
#   "new" whose function updates or deletes, and an entry "within" a function
#   the table does not list.
# Comments are not looked at. It does not see a statement whose words are made
# at run time (from numbers, a file or the user's input), nor judge whether a
# guard the table names holds: the two-station test walks every path for that.
#
# cmake -DSOURCE_DIR=<project>/src -DALLOWED=<the table> -P WritePaths.cmake

cmake_minimum_required(VERSION 3.21)

if(NOT ALLOWED)
    set(ALLOWED ${SOURCE_DIR}/write_paths.txt)
endif()

set(write_verbs "INSERT|UPDATE|DELETE|MERGE|TRUNCATE|UPSERT|REPLACE[ \t\n]+INTO")

# write_verbs_in(<text> <variable>): the statement words of `text` (upper
# case), each once, in the order found: "INSERT;UPDATE".
function(write_verbs_in text variable)
    string(TOUPPER "${text}" upper)
    # Words held apart by two blanks at least, so that no match takes the
    # blank the next one begins with.
    string(REGEX REPLACE "[^A-Z0-9_]+" "  " upper " ${upper} ")
    string(REGEX MATCHALL "[^A-Z0-9_](${write_verbs})[^A-Z0-9_]" found "${upper}")
    set(verbs "")
    foreach(f IN LISTS found)
        string(REGEX REPLACE "^[^A-Z]*([A-Z]+).*$" "\\1" verb "${f}")
        if(NOT verb IN_LIST verbs)
            list(APPEND verbs ${verb})
        endif()
    endforeach()
    set(${variable} "${verbs}" PARENT_SCOPE)
endfunction()

# function_name(<head> <variable>): the name a function's head defines, from
# the head with its parentheses folded into "#": "QList<A> B::c# const" is
# B::c; a constructor's member list is left out.
function(function_name head variable)
    string(REGEX REPLACE "#[ \t]*:[^:].*$" "#" head "${head}")
    string(REGEX REPLACE "[ \t]+" " " head "${head}")
    if(head MATCHES "([^ #*&<>,=!~+-]+) ?#[^#]*$")
        set(name "${CMAKE_MATCH_1}")
    elseif(head MATCHES "([^ #*&<>,]+)")
        set(name "${CMAKE_MATCH_1}")
    else()
        set(name "?")
    endif()
    set(${variable} "${name}" PARENT_SCOPE)
endfunction()

# The table.
set(found "")
set(entries "")
set(entry_functions "")
file(READ ${ALLOWED} table)
string(REPLACE ";" "," table "${table}")
string(REPLACE "[" "(" table "${table}")
string(REPLACE "]" ")" table "${table}")
string(REPLACE "\n" ";" table_lines "${table}")
set(number 0)
foreach(line IN LISTS table_lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*(#|$)")
        continue()
    endif()
    if(NOT line MATCHES "^[ \t]*([^ \t|][^|]*[^ \t|])[ \t]*\\|[ \t]*([^ \t|][^|]*[^ \t|]|[^ \t|])[ \t]*\\|[ \t]*(.*)$")
        string(APPEND found "${ALLOWED}:${number}: the entry \"${line}\" is not \"<file> | <function> | <guard>: <reason>\"\n")
        continue()
    endif()
    set(path "${CMAKE_MATCH_1}")
    set(function "${CMAKE_MATCH_2}")
    set(guard "${CMAKE_MATCH_3}")
    set(key "${path}|${function}")
    if(key IN_LIST entries)
        string(APPEND found "${ALLOWED}:${number}: ${path} | ${function} is listed twice\n")
        continue()
    endif()
    if(NOT guard MATCHES "^(as read|state|lock|new|none|within [^ \t]*[^ \t:]):[ \t]+[^ \t]")
        string(APPEND found "${ALLOWED}:${number}: ${path} | ${function} gives no guard (as read, state, lock, new, "
            "within <function> or none) followed by \": \" and how it holds\n")
        continue()
    endif()
    set(kind "${CMAKE_MATCH_1}")
    list(APPEND entries "${key}")
    list(APPEND entry_functions "${function}")
    set(entry_line_${key} ${number})
    set(entry_kind_${key} "${kind}")
endforeach()

# The write paths of the sources.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(SORT sources)
set(paths "")
foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    # A file where no statement word shows but in lines of comments, adjacent
    # literals read as one, holds no write path.
    string(TOUPPER "${text}" upper)
    string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "\\1" upper "${upper}")   # a comment's whole line
    string(REGEX REPLACE "\"[ \t\n]*(_S)?[ \t\n]*\\+?[ \t\n]*(U8|U|L|QSTRINGLITERAL\\()?[ \t\n]*\"" "" glued "${upper}")
    string(REGEX MATCHALL "\"([^\"\\\n]|\\\\.)*\"" quoted "${glued}")
    string(REGEX REPLACE "[^A-Z0-9_]+" "  " quoted " ${quoted} ")
    # Nor one whose code calls no writeBlob (the literals of a raw text
    # of several lines are read apart below).
    if(NOT quoted MATCHES "[^A-Z0-9_](${write_verbs})[^A-Z0-9_]" AND NOT upper MATCHES "R\"[^ ()\\\t\"]*\\("
       AND NOT upper MATCHES "(^|[^A-Z0-9_])WRITEBLOB[ \t\n]*\\(")
        continue()
    endif()
    # A backslash that ends a line (a #define continued) would join the
    # line to the next as the file's lines become a list.
    string(REPLACE "\\\n" "\\ \n" text "${text}")
    string(REPLACE ";" "`" text "${text}")
    string(REPLACE "[" "@" text "${text}")
    string(REPLACE "]" "@" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(literal_count 0)
    set(in_comment OFF)     # within a /* */ comment that began on a line before
    set(in_raw OFF)         # within a raw text that began on a line before
    set(raw_end "")         # what ends it: )<delimiter>"
    set(raw_index 0)        # its literal
    set(in_directive OFF)   # on a line a directive's backslash continues
    set(directive_line 0)
    set(directive_literals "")

    set(scopes "")          # ns, or type:<name>, innermost last
    set(head "")
    set(head_line 0)
    set(head_literals "")   # literals met in a head (a default argument, a member list)
    set(in_function OFF)
    set(depth 0)            # braces open in the function, initializer or member list
    set(in_data OFF)        # an initializer's braces outside any function
    set(in_members OFF)     # a constructor's member list's braces
    set(line_number 0)
    foreach(line IN LISTS lines)
        math(EXPR line_number "${line_number} + 1")
        # The line's code: its comments blanked, each literal (raw ones
        # too) replaced by "L<n>" in quotes, its text kept as literal_<n>.
        set(rest "${line}")
        set(line "")
        if(in_raw)
            string(FIND "${rest}" "${raw_end}" close)
            if(close EQUAL -1)
                string(APPEND literal_${raw_index} "\n${rest}")
                set(rest "")
            else()
                string(SUBSTRING "${rest}" 0 ${close} inside)
                string(APPEND literal_${raw_index} "\n${inside}")
                string(LENGTH "${raw_end}" end_length)
                math(EXPR close "${close} + ${end_length}")
                string(SUBSTRING "${rest}" ${close} -1 rest)
                set(in_raw OFF)
            endif()
        endif()
        if(in_comment)
            string(FIND "${rest}" "*/" close)
            if(close EQUAL -1)
                set(rest "")
            else()
                math(EXPR close "${close} + 2")
                string(SUBSTRING "${rest}" ${close} -1 rest)
                set(in_comment OFF)
            endif()
        endif()
        while(rest MATCHES "//|/\\*|R\"[^ ()\\\t\"]*\\(|\"|'")
            set(opening "${CMAKE_MATCH_0}")
            string(FIND "${rest}" "${opening}" at)
            string(SUBSTRING "${rest}" 0 ${at} before)
            string(SUBSTRING "${rest}" ${at} -1 rest)
            string(APPEND line "${before}")
            if(opening STREQUAL "//")
                set(rest "")
            elseif(opening STREQUAL "/*")
                string(FIND "${rest}" "*/" close)
                if(close EQUAL -1)
                    set(in_comment ON)
                    set(rest "")
                else()
                    math(EXPR close "${close} + 2")
                    string(SUBSTRING "${rest}" ${close} -1 rest)
                    string(APPEND line " ")
                endif()
            elseif(opening STREQUAL "'")
                if(rest MATCHES "^'([^'\\\\]|\\\\[^']+)'")
                    string(LENGTH "${CMAKE_MATCH_0}" length)
                    string(APPEND line "''")
                else()
                    set(length 1)   # a digit separator
                    string(APPEND line " ")
                endif()
                string(SUBSTRING "${rest}" ${length} -1 rest)
            elseif(opening MATCHES "^R\"(.*)\\($")
                # A raw text, R"<delimiter>( to )<delimiter>", on this line
                # or over several.
                set(raw_end ")${CMAKE_MATCH_1}\"")
                string(LENGTH "${opening}" length)
                string(SUBSTRING "${rest}" ${length} -1 rest)
                string(FIND "${rest}" "${raw_end}" close)
                if(close EQUAL -1)
                    set(literal_${literal_count} "${rest}")
                    set(rest "")
                    set(in_raw ON)
                    set(raw_index ${literal_count})
                else()
                    string(SUBSTRING "${rest}" 0 ${close} literal_${literal_count})
                    string(LENGTH "${raw_end}" length)
                    math(EXPR close "${close} + ${length}")
                    string(SUBSTRING "${rest}" ${close} -1 rest)
                endif()
                string(APPEND line "\"L${literal_count}\"")
                math(EXPR literal_count "${literal_count} + 1")
            else()
                set(closed OFF)
                if(rest MATCHES "^\"(([^\"\\\\]|\\\\.)*)\"")
                    set(closed ON)
                endif()
                if(closed)
                    set(literal_${literal_count} "${CMAKE_MATCH_1}")
                    string(LENGTH "${CMAKE_MATCH_0}" length)
                    string(SUBSTRING "${rest}" ${length} -1 rest)
                else()
                    set(literal_${literal_count} "${rest}")   # unclosed: the rest of the line
                    set(rest "")
                endif()
                string(APPEND line "\"L${literal_count}\"")
                math(EXPR literal_count "${literal_count} + 1")
            endif()
        endwhile()
        string(APPEND line "${rest}")
        # The preprocessor's lines: a statement in a #define is kept outside
        # the function that runs it.
        if(in_directive OR line MATCHES "^[ \t]*#")
            if(NOT in_directive)
                set(directive_line ${line_number})
                set(directive_literals "")
                set(is_define OFF)
                if(line MATCHES "^[ \t]*#[ \t]*define[^A-Za-z0-9_]")
                    set(is_define ON)
                endif()
            endif()
            string(REGEX MATCHALL "\"L[0-9]+\"" markers "${line}")
            foreach(marker IN LISTS markers)
                string(REGEX REPLACE "[^0-9]" "" index "${marker}")
                list(APPEND directive_literals ${index})
            endforeach()
            set(in_directive OFF)
            if(line MATCHES "\\\\[ \t]*$")
                set(in_directive ON)
            elseif(is_define)
                set(spaced "")
                set(glued_text "")
                foreach(index IN LISTS directive_literals)
                    string(APPEND spaced " ${literal_${index}}")
                    string(APPEND glued_text "${literal_${index}}")
                endforeach()
                write_verbs_in("${spaced} ${glued_text}" verbs)
                if(verbs)
                    string(APPEND found "${SOURCE_DIR}/${source}:${directive_line}: a statement that writes "
                        "(${verbs}) in a #define: write it in the function that runs it\n")
                endif()
            endif()
            continue()
        endif()
        while(NOT line STREQUAL "")
            if(NOT line MATCHES "^([^{}`\"]*)([{}`\"])(.*)$")
                set(prefix "${line}")
                set(mark "")
                set(line "")
            else()
                set(prefix "${CMAKE_MATCH_1}")
                set(mark "${CMAKE_MATCH_2}")
                set(line "${CMAKE_MATCH_3}")
            endif()
            if(NOT in_function AND NOT in_data)
                if(head_line EQUAL 0 AND prefix MATCHES "[^ \t]")
                    set(head_line ${line_number})
                endif()
                string(APPEND head " ${prefix}")
            elseif(in_function)
                string(APPEND function_code " ${prefix}")
            endif()
            if(mark STREQUAL "\"")
                string(REGEX MATCH "^L([0-9]+)\"" literal "${line}")
                set(index "${CMAKE_MATCH_1}")
                string(LENGTH "${literal}" length)
                string(SUBSTRING "${line}" ${length} -1 line)
                if(in_function)
                    list(APPEND function_literals ${index})
                elseif(in_data)
                    write_verbs_in("${literal_${index}}" verbs)
                    if(verbs)
                        string(APPEND found "${SOURCE_DIR}/${source}:${line_number}: a statement that writes "
                            "(${verbs}) outside any function: write it in the function that runs it\n")
                    endif()
                else()
                    list(APPEND head_literals "${index}:${line_number}")
                    if(head_line EQUAL 0)
                        set(head_line ${line_number})
                    endif()
                    string(APPEND head " L")
                endif()
            elseif(mark STREQUAL "`")
                if(NOT in_function AND NOT in_data AND NOT in_members)
                    # A head that ends here declares or defines no function.
                    foreach(entry IN LISTS head_literals)
                        string(REPLACE ":" ";" entry "${entry}")
                        list(GET entry 0 index)
                        list(GET entry 1 at)
                        write_verbs_in("${literal_${index}}" verbs)
                        if(verbs)
                            string(APPEND found "${SOURCE_DIR}/${source}:${at}: a statement that writes "
                                "(${verbs}) outside any function: write it in the function that runs it\n")
                        endif()
                    endforeach()
                    set(head "")
                    set(head_line 0)
                    set(head_literals "")
                endif()
            elseif(mark STREQUAL "{")
                if(in_function OR in_data OR in_members)
                    math(EXPR depth "${depth} + 1")
                    continue()
                endif()
                # What the brace opens, from its head with the parentheses
                # folded and a template's parameters left out.
                set(folded "${head}")
                string(REGEX REPLACE "^[ \t]*template[ \t]*<([^<>]|<[^<>]*>)*>" "" folded "${folded}")
                set(before_fold "")
                while(NOT folded STREQUAL before_fold)
                    set(before_fold "${folded}")
                    string(REGEX REPLACE "\\([^()]*\\)" "#" folded "${folded}")
                endwhile()
                string(REGEX REPLACE "[ \t]+$" "" folded "${folded}")
                string(REGEX REPLACE "operator[^#]*#" "" without_operator "${folded}")
                if(folded MATCHES "(^|[^A-Za-z0-9_])(namespace|extern)([^A-Za-z0-9_]|$)")
                    list(APPEND scopes ns)
                elseif(folded MATCHES "#[ \t]*:[^:]" AND folded MATCHES "[A-Za-z0-9_>]$")
                    # A member's braces in a constructor's member list.
                    set(in_members ON)
                    set(depth 1)
                    continue()
                elseif(NOT folded MATCHES "#" AND folded MATCHES "(^|[^A-Za-z0-9_])(class|struct|union|enum)[ \t]")
                    set(type "")
                    if(folded MATCHES "(class|struct|union)[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
                        set(type "${CMAKE_MATCH_2}")
                    endif()
                    list(APPEND scopes "type:${type}")
                elseif(NOT folded MATCHES "#" OR without_operator MATCHES "(^|[^=!<>])=([^=]|$)")
                    # An initializer's braces: a constant, a table.
                    set(in_data ON)
                    set(depth 1)
                    continue()
                else()
                    function_name("${folded}" name)
                    list(LENGTH scopes scope_count)
                    if(scope_count GREATER 0)
                        list(GET scopes -1 inner)
                        # One test to a condition, as above.
                        if(NOT name MATCHES "::")
                            if(inner MATCHES "^type:(.+)$")
                                set(name "${CMAKE_MATCH_1}::${name}")
                            endif()
                        endif()
                    endif()
                    set(in_function ON)
                    set(depth 1)
                    set(function_name "${name}")
                    set(function_line ${head_line})
                    set(function_literals "")
                    set(function_code "")
                    foreach(entry IN LISTS head_literals)
                        string(REGEX REPLACE ":.*$" "" index "${entry}")
                        list(APPEND function_literals ${index})
                    endforeach()
                endif()
                set(head "")
                set(head_line 0)
                set(head_literals "")
            elseif(mark STREQUAL "}")
                if(in_members)
                    math(EXPR depth "${depth} - 1")
                    if(depth EQUAL 0)
                        set(in_members OFF)
                        string(APPEND head "#")
                    endif()
                elseif(in_data)
                    math(EXPR depth "${depth} - 1")
                    if(depth EQUAL 0)
                        set(in_data OFF)
                    endif()
                elseif(in_function)
                    math(EXPR depth "${depth} - 1")
                    if(depth EQUAL 0)
                        set(in_function OFF)
                        # Its statement words, in each literal and across them.
                        set(spaced "")
                        set(glued_text "")
                        foreach(index IN LISTS function_literals)
                            string(APPEND spaced " ${literal_${index}}")
                            string(APPEND glued_text "${literal_${index}}")
                        endforeach()
                        write_verbs_in("${spaced}" verbs)
                        write_verbs_in("${glued_text}" glued_verbs)
                        foreach(verb IN LISTS glued_verbs)
                            if(NOT verb IN_LIST verbs)
                                list(APPEND verbs ${verb})
                            endif()
                        endforeach()
                        # A stored value written in pieces, no statement's
                        # text in sight.
                        if(function_code MATCHES "(^|[^A-Za-z0-9_])writeBlob[ \t]*\\(")
                            list(APPEND verbs writeBlob)
                        endif()
                        if(verbs)
                            string(REPLACE ";" " " shown_verbs "${verbs}")
                            list(APPEND paths "${source}|${function_name}")
                            set(path_line_${source}|${function_name} ${function_line})
                            set(path_verbs_${source}|${function_name} "${shown_verbs}")
                        endif()
                        set(head "")
                        set(head_line 0)
                        set(head_literals "")
                    endif()
                else()
                    list(LENGTH scopes scope_count)
                    if(scope_count GREATER 0)
                        list(REMOVE_AT scopes -1)
                    endif()
                    set(head "")
                    set(head_line 0)
                    set(head_literals "")
                endif()
            endif()
        endwhile()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES paths)

# Each path listed; each entry a path, as it says.
foreach(path IN LISTS paths)
    if(NOT path IN_LIST entries)
        string(REPLACE "|" " | " shown "${path}")
        string(REGEX REPLACE "\\|.*$" "" file_of "${path}")
        string(APPEND found "${SOURCE_DIR}/${file_of}:${path_line_${path}}: ${shown} writes (${path_verbs_${path}}) "
            "and the table of write paths does not list it: add it with its guard against a second station\n")
    endif()
endforeach()
foreach(entry IN LISTS entries)
    string(REPLACE "|" " | " shown "${entry}")
    if(NOT entry IN_LIST paths)
        string(APPEND found "${ALLOWED}:${entry_line_${entry}}: ${shown} names no function that writes (any more)\n")
        continue()
    endif()
    set(kind "${entry_kind_${entry}}")
    if(kind STREQUAL "new" AND NOT path_verbs_${entry} STREQUAL "INSERT")
        string(APPEND found "${ALLOWED}:${entry_line_${entry}}: ${shown} is listed as new rows only, "
            "but it writes ${path_verbs_${entry}}\n")
    endif()
    if(kind MATCHES "^within (.+)$")
        set(outer "${CMAKE_MATCH_1}")
        string(REGEX REPLACE ".*\\|" "" own "${entry}")
        if(NOT outer IN_LIST entry_functions OR outer STREQUAL own)
            string(APPEND found "${ALLOWED}:${entry_line_${entry}}: ${shown} runs within ${outer}, "
                "which the table does not list as another write path\n")
        endif()
    endif()
endforeach()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "Every path that writes stands in the table of write paths with its guard against a second "
        "station, and every entry of the table is such a path (tests/checks/WritePaths.cmake says how).")
endif()
