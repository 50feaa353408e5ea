# Windows and panels show a date only through the platform's date forms:
# platform::rt::format with a form of platform::rt::forms (the short date,
# the general date, and the few written forms the windows and printouts
# use). Outside the platform layer and the services (whose "yyyyMM" and
# "yyyyMMdd" texts are keys written into statements, not display) this check
# fails, with the file and line, on
# - toString of a date or time with a pattern of its own, a Qt::ISODate-like
#   form or a locale's format (QLocale::ShortFormat, dateFormat() ...);
# - format(value, "...") with a date pattern written out, in place of a form
#   of platform::rt::forms;
# - a date pattern kept in a text of its own ("yyyy/MM/dd", "YYYYMM").
# A date picker's display format and a pattern that reads a text back
# (fromString) are no display of ours and pass.
#
# cmake -DSOURCE_DIR=<project>/src -P DateForms.cmake

cmake_minimum_required(VERSION 3.21)

# The places that may keep a pattern of their own: file (relative to the
# source folder), a piece of the line, and why.
set(allowed_files "")
set(allowed_pieces "")
function(allow file piece reason)
    if(NOT reason)
        message(FATAL_ERROR "The allowed place ${file} (${piece}) says not why.")
    endif()
    list(APPEND allowed_files ${file})
    list(APPEND allowed_pieces ${piece})
    set(allowed_files ${allowed_files} PARENT_SCOPE)
    set(allowed_pieces ${allowed_pieces} PARENT_SCOPE)
endfunction()

allow("evaluation/objective/frm客观数据设置.cpp" "u\"YYYY-MM-DD HH:MM:SS\"_s, u\"YYYY-MM-DD\"_s"
    "the names of the forms a user picks for a raw-data column, shown as they are, no date formatted")
allow("evaluation/objective/frm客观数据设置.cpp" "u\"YYYY\"_s, u\"YYYYMM\"_s, u\"YYYYMMDD\"_s"
    "the rest of that list of form names")
allow("signoff/frmKRP减免签报.cpp" "Picker(Frame"
    "the display formats of the window's date pickers, which a helper hands to setDisplayFormat")

set(space "[ \t]*")
set(literal "(u8|u|U|L|QStringLiteral${space}\\(|QLatin1String${space}\\(|QLatin1StringView${space}\\(|QString${space}\\()?${space}\"")
# Letters of a date or time pattern, in either case, doubled, or a named form.
set(date_letters "([Yy][Yy]|[Mm][Mm]|[Dd][Dd]|[Hh][Hh]|[Nn][Nn]|[Ss][Ss]|[Dd]ate|DATE|[Tt]ime|TIME)")

set(rules
    "toString${space}\\(${space}${literal}"
    "toString${space}\\([^;]*(Qt::(ISODate|ISODateWithMs|TextDate|RFC2822Date)|QLocale::(ShortFormat|LongFormat|NarrowFormat))"
    "(dateFormat|dateTimeFormat|timeFormat)${space}\\("
    "format${space}\\([^;]*,${space}${literal}[^\"]*${date_letters}[^\"]*\""
    "${literal}[^\"]*([Yy][Yy][Yy][Yy]|[Yy][Yy][-/年.]?[Mm][Mm])[^\"]*\"")
set(rule_names
    "toString with a pattern of its own"
    "toString with a fixed or locale date form"
    "a locale's date format"
    "format with a date pattern written out"
    "a date pattern kept in a text")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^platform/")
list(FILTER sources EXCLUDE REGEX "Service\\.(cpp|h)$")

# rule_of(<code> <variable>): the index of the first rule the code breaks,
# -1 for none.
function(rule_of code variable)
    set(result -1)
    if(NOT code MATCHES "setDisplayFormat|fromString")
        set(index 0)
        foreach(rule IN LISTS rules)
            if(code MATCHES "${rule}")
                set(result ${index})
                break()
            endif()
            math(EXPR index "${index} + 1")
        endforeach()
    endif()
    set(${variable} ${result} PARENT_SCOPE)
endfunction()

set(found "")
foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    # Most files break no rule anywhere: looked at as a whole first.
    string(REGEX REPLACE "[\r\n]+[ \t]*" " " flat "${text}")
    set(suspect FALSE)
    foreach(rule IN LISTS rules)
        if(flat MATCHES "${rule}")
            set(suspect TRUE)
            break()
        endif()
    endforeach()
    if(NOT suspect)
        continue()
    endif()
    # CMake lists split on semicolons, except inside square brackets.
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "[" "@" text "${text}")
    string(REPLACE "]" "@" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    # Each line without its comment (from a // that no text holds, such as a
    # link's, on).
    set(codes "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "(^|[ \t,{}()])//.*$" "\\1" code "${line}")
        list(APPEND codes "${code}")
    endforeach()
    list(LENGTH codes count)
    set(number 0)
    set(next_rule -1)
    while(number LESS count)
        list(GET codes ${number} code)
        math(EXPR number "${number} + 1")
        if(number LESS count)
            list(GET codes ${number} next)
        else()
            set(next "")
        endif()
        rule_of("${code}" rule)
        # A call broken over two lines counts on its first.
        if(rule EQUAL -1)
            rule_of("${next}" next_alone)
            if(next_alone EQUAL -1)
                string(STRIP "${next}" next_stripped)
                set(code "${code} ${next_stripped}")
                rule_of("${code}" rule)
            endif()
        endif()
        if(rule EQUAL -1)
            continue()
        endif()
        set(allowed FALSE)
        set(k 0)
        foreach(file IN LISTS allowed_files)
            list(GET allowed_pieces ${k} piece)
            string(FIND "${code}" "${piece}" at)
            if(file STREQUAL source AND at GREATER -1)
                set(allowed TRUE)
            endif()
            math(EXPR k "${k} + 1")
        endforeach()
        if(NOT allowed)
            list(GET rule_names ${rule} what)
            string(STRIP "${code}" shown)
            set(found "${found}${SOURCE_DIR}/${source}:${number}: ${what}: ${shown}\n")
        endif()
    endwhile()
endforeach()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The places above write a date with a pattern of their own; show it with "
        "platform::rt::format and a form of platform::rt::forms (Conversions.h), or add the form there.")
endif()
