# A window or a panel holds its controls and handlers and no SQL: its
# statements live in its area's service. The window and panel files are those
# named frm... or Frm..., those with Panel or Window in their name, and the
# file pair of any class of ours built on a widget (a ChildWindow, a dialog, a
# frame, a view ...). In them this check fails, with the file and line, on a
# text that holds a statement, in any case of its letters:
# - SELECT ... FROM in one text, or a text that starts with SELECT (a
#   statement continued in the next text);
# - INSERT INTO (INSERT OR REPLACE INTO and the like too), REPLACE INTO,
#   DELETE FROM, the server's DELETE <table> WHERE, UPDATE <table> SET,
#   TRUNCATE TABLE, and a text that starts with EXEC or EXECUTE;
# - a text that ends with INSERT, DELETE, UPDATE, REPLACE or SELECT, or with
#   UPDATE <table> (a statement whose words are split over two texts).
# Comments are not looked at. The platform layer, which runs the statements,
# is not looked at.
#
# cmake -DSOURCE_DIR=<project>/src -P WindowSql.cmake

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

# A word in either case of each letter: SELECT -> [Ss][Ee][Ll][Ee][Cc][Tt].
function(any_case word variable)
    string(LENGTH "${word}" length)
    math(EXPR last "${length} - 1")
    set(result "")
    foreach(i RANGE ${last})
        string(SUBSTRING "${word}" ${i} 1 c)
        string(TOLOWER "${c}" lower)
        string(APPEND result "[${c}${lower}]")
    endforeach()
    set(${variable} "${result}" PARENT_SCOPE)
endfunction()
any_case(SELECT select_)
any_case(FROM from_)
any_case(INSERT insert_)
any_case(INTO into_)
any_case(DELETE delete_)
any_case(UPDATE update_)
any_case(SET set_)
any_case(OR or_)
any_case(REPLACE replace_)
any_case(WHERE where_)
any_case(TRUNCATE truncate_)
any_case(TABLE table_)
any_case(EXEC exec_)
any_case(UTE ute_)

set(blank "[ \t]+")
# What a text holds, up to its closing quote (an escaped quote included).
set(inside "([^\"\\\\]|\\\\.)*")
# A text's opening quote and what it holds before a word.
set(opening "\"(${inside}[^A-Za-z0-9_])?")
set(statements
    "${opening}${select_}${blank}${inside}[^A-Za-z0-9_]${from_}[^A-Za-z0-9_]"
    "\"[ \t]*${select_}${blank}"
    "${opening}${insert_}${blank}(${or_}${blank}[A-Za-z]+${blank})?${into_}[^A-Za-z0-9_]"
    "${opening}${replace_}${blank}${into_}[^A-Za-z0-9_]"
    "${opening}${delete_}${blank}${from_}[^A-Za-z0-9_]"
    "${opening}${delete_}${blank}[^ \t\"]+${blank}${where_}[^A-Za-z0-9_]"
    "${opening}${update_}${blank}[^ \t\"]+${blank}${set_}[^A-Za-z0-9_]"
    "${opening}${truncate_}${blank}${table_}[^A-Za-z0-9_]"
    "\"[ \t]*${exec_}(${ute_})?${blank}"
    "${opening}(${insert_}|${delete_}|${update_}|${replace_}|${select_})[ \t]*\""
    "${opening}${update_}${blank}[^ \t\"]+[ \t]*\"")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)

# The file pairs (path without extension) of a class built on a widget (on
# one of the platform's too).
set(headers "${sources}")
list(FILTER headers INCLUDE REGEX "\\.h$")
widget_headers(${SOURCE_DIR} "${headers}" widget_headers)
list(TRANSFORM widget_headers REPLACE "\\.h$" "" OUTPUT_VARIABLE widget_pairs)

list(FILTER sources EXCLUDE REGEX "^platform/")

set(found "")
foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    string(REGEX REPLACE "\\.(cpp|h)$" "" pair "${source}")
    if(NOT name MATCHES "^(frm|Frm)|Panel|Window" AND NOT pair IN_LIST widget_pairs)
        continue()
    endif()
    file(READ ${SOURCE_DIR}/${source} text)
    make_listable(text)
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        # The line without its comment (from a // that no text holds on).
        string(REGEX REPLACE "^(([^\"/]|\"${inside}\"|/[^/\"])*)//.*$" "\\1" code "${line}")
        foreach(statement IN LISTS statements)
            if(code MATCHES "${statement}")
                string(STRIP "${code}" shown)
                string(APPEND found "${SOURCE_DIR}/${source}:${number}: SQL in a window: ${shown}\n")
                break()
            endif()
        endforeach()
    endforeach()
endforeach()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The windows and panels above hold SQL; move the statement into the area's service and call "
        "it from the window.")
endif()
