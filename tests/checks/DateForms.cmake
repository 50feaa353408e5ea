# Windows, panels and services show a date only through the platform's date
# forms: platform::rt::format with a form of platform::rt::forms (the short
# date, the general date, and the few written forms the windows and printouts
# use). Outside the platform layer this check fails, with the file and line,
# on
# - toString of a date or time with a pattern of its own, a Qt::ISODate-like
#   form or a locale's format (QLocale::ShortFormat, dateFormat() ...);
# - toString of a value the file holds as a date or time (a name declared
#   QDate, QDateTime or QTime, or a call that gives one: today(), date() ...)
#   with no form, with a pattern kept in a name, or through a variant
#   (QVariant(day).toString()), and a locale's toString of such a value;
# - toString of a struct's or class's date member read through its object
#   (row.when.toString(), r->date.toString(...)): a member any header, or the
#   file itself, declares QDate, QDateTime or QTime;
# - format(value, "...") with a date pattern written out, or format of a date
#   with a pattern kept in a name, in place of a form of platform::rt::forms;
# - a date pattern kept in a text of its own ("yyyy/MM/dd", "YYYYMM");
# - a date built from its parts with arg(), QString::number or a printf of
#   Qt's or the C library's (asprintf, sprintf, snprintf: its year and month,
#   or its month and day).
# The arguments of a date picker's display format and of a pattern that reads
# a text back (setDisplayFormat, fromString) are no display of ours; the rest
# of their line is looked at. The keys the services write into statements
# ("yyyyMM", "yyyyMMdd") and the texts they store for other programs are
# allowed place by place below, each with its reason; a place allowed that
# allows nothing any more fails too.
#
# cmake -DSOURCE_DIR=<project>/src -P DateForms.cmake

cmake_minimum_required(VERSION 3.21)

# The places that may keep a pattern of their own: file (relative to the
# source folder), a piece of the line, and why.
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

allow("evaluation/objective/frm客观数据设置.cpp" "u\"YYYY-MM-DD HH:MM:SS\"_s, u\"YYYY-MM-DD\"_s"
    "the names of the forms a user picks for a raw-data column, shown as they are, no date formatted")
allow("evaluation/objective/frm客观数据设置.cpp" "u\"YYYY\"_s, u\"YYYYMM\"_s, u\"YYYYMMDD\"_s"
    "the rest of that list of form names")
allow("signoff/frmKRP减免签报.cpp" "Picker(Frame"
    "the display formats of the window's date pickers, which a helper hands to setDisplayFormat")

# Keys and stored texts of the services, no display.
foreach(service IN ITEMS attendance/AttendanceService.cpp signoff/FeeDataService.cpp signoff/SignoffService.cpp)
    allow("${service}" "toString(u\"yyyyMM\"_s)" "a month key bound into a statement, compared with stored keys")
endforeach()
foreach(service IN ITEMS attendance/AttendanceService.cpp attendance/PlannerService.cpp)
    allow("${service}" "toString(u\"yyyyMMdd\"_s)" "a day key bound into a statement, compared with stored keys")
endforeach()
allow("attendance/PlannerService.cpp" "day.toString(u\"yyyy-MM-dd\"_s), start"
    "the note's day as the table keeps it, a text the other programs read")
allow("attendance/ScheduleService.cpp" "day.toString(u\"yyyy-MM-dd\"_s)"
    "the day key of the matching table, as the clocking machine's program writes it")
allow("attendance/ScheduleService.cpp" "toString(u\"HH:mm\"_s)"
    "the shift's hours as the clocking machine's texts give them, compared as texts")
allow("attendance/ScheduleService.cpp" "toString(u\"yyyyMMdd HH:mm\"_s)"
    "a punch as the clocking machine's texts give it, compared with them")
allow("attendance/ScheduleService.cpp" "toString(u\"yyyy-MM-dd HH:mm\"_s)"
    "the punches of a day as the clocking machine's texts give them, compared with them")
allow("claims/entry/ClaimService.cpp" "dt.toString(u\"yyyy-MM-dd HH:mm:ss\"_s)"
    "the sortable text the claim lists keep and sort by, shown through claimListDate")
allow("contracts/ContractPaymentService.cpp" "toString(u\"yyyy\"_s)"
    "the year part of a claim number, a key of the numbering")
allow("documents/records/DocumentRecordService.cpp" "serverDate.toString(u\"yyyy\"_s)"
    "the year part of a document number, a key of the numbering")
allow("documents/records/DocumentRecordService.cpp" "serverDate.toString(u\"MM\"_s)"
    "the month part of a document number, a key of the numbering")
allow("documents/folders/FolderListService.cpp" "toDateTime().toString(u\"yyyy-MM-dd HH:mm:ss\"_s)"
    "the sortable text of a folder list's date column, the embedded database's own form on both engines")
allow("signoff/FeeDataService.cpp" "today.toString(u\"yyyy-MM-dd\"_s) + u\" 减免修改金额"
    "the note written into a bill, in the form the fee programs read")
allow("signoff/FeeDataService.cpp" "changeDate.toString(u\"yyyy-MM-dd\"_s)"
    "the change day written into the household history, in the form the fee programs read")
allow("signoff/FeeDataService.cpp" "today().toString(u\"yyyy-MM-dd\"_s)"
    "the day written into the household history, in the form the fee programs read")
allow("worklog/WorkLogService.cpp" "now.toString(u\"HH:mm:ss\"_s)"
    "the time of day the work log stores as text")
allow("worklog/WorkLogService.cpp" "recheckDate.toString(u\"yyyy-MM-dd\"_s)"
    "the recheck day the work log stores as text")
allow("worklog/WorkLogService.cpp" "now().toString(u\"yyyy-MM-dd HH:mm:ss\"_s)"
    "the review time the work log stores as text")
allow("attendance/PlannerCalendar.cpp" "return u\"%1-%2-%3\"_s.arg(d.year())"
    "a day cell's tag, a key the calendar compares, never shown")
allow("attendance/PlannerCalendar.cpp" "u\"%1 年 %2 月 %3 日\"_s.arg(today_.year())"
    "the calendar's caption in the spaced form its design gives, which no form of rt::forms writes")
allow("attendance/frm留言板.cpp" "u\"%1 年 %2 月 %3 日\"_s.arg(d.year())"
    "the calendar's caption in the spaced form its design gives, which no form of rt::forms writes")

set(space "[ \t]*")
set(literal "(u8|u|U|L|QStringLiteral${space}\\(|QLatin1String${space}\\(|QLatin1StringView${space}\\(|QString${space}\\()?${space}\"")
# Letters of a date or time pattern, in either case, doubled, or a named form.
set(date_letters "([Yy][Yy]|[Mm][Mm]|[Dd][Dd]|[Hh][Hh]|[Nn][Nn]|[Ss][Ss]|[Dd]ate|DATE|[Tt]ime|TIME)")

set(base_rules
    "toString${space}\\(${space}${literal}"
    "toString${space}\\([^;]*(Qt::(ISODate|ISODateWithMs|TextDate|RFC2822Date)|QLocale::(ShortFormat|LongFormat|NarrowFormat))"
    "(dateFormat|dateTimeFormat|timeFormat)${space}\\("
    "format${space}\\([^;]*,${space}${literal}[^\"]*${date_letters}[^\"]*\""
    "${literal}[^\"]*([Yy][Yy][Yy][Yy]|[Yy][Yy][-/年.]?[Mm][Mm])[^\"]*\""
    "(arg|number|asprintf|sprintf|snprintf)${space}\\([^;]*\\.${space}(year|month)${space}\\(${space}\\)[^;]*\\.${space}(month|day)${space}\\(${space}\\)")
set(base_names
    "toString with a pattern of its own"
    "toString with a fixed or locale date form"
    "a locale's date format"
    "format with a date pattern written out"
    "a date pattern kept in a text"
    "a date built from its parts")
# Calls that give a date or a time.
set(date_calls "(currentDate|currentDateTime|currentTime|today|now|date|dateTime|time|addDays|addMonths|addYears|addSecs|startOfDay|toDate|toDateTime|toTime)${space}\\([^()]*\\)")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^platform/")

# member_dates(<text> <variable>): the names the text declares as a date or
# time on a line of their own, each ended there or given its first value
# (`QDate when;`, `QDateTime at = ...`, `static QTime from, to;`): the way a
# struct or a class declares its members. A parameter is none.
function(member_dates text variable)
    set(name "[A-Za-z_][A-Za-z0-9_]*")
    # One declaration a line; semicolons would split the list.
    string(REPLACE ";" "\n" text "\n${text}")
    string(REGEX MATCHALL
        "\n[ \t]*((static|inline|const|constexpr|mutable)[ \t]+)*(QDate|QDateTime|QTime)[ \t]+${name}([ \t]*,[ \t]*${name})*[ \t]*(\n|=|{)"
        declarations "${text}")
    set(names "")
    foreach(declaration IN LISTS declarations)
        string(REGEX REPLACE "^.*(QDate|QDateTime|QTime)[ \t]+" "" declared "${declaration}")
        string(REGEX REPLACE "[ \t]*(\n|=|{)$" "" declared "${declared}")
        string(REGEX REPLACE "[ \t]*,[ \t]*" ";" declared "${declared}")
        list(APPEND names ${declared})
    endforeach()
    set(${variable} ${names} PARENT_SCOPE)
endfunction()

# The date members of the structs and classes the headers declare, the
# platform's included: a file reads them through objects of types declared
# elsewhere.
file(GLOB_RECURSE headers ${SOURCE_DIR}/*.h)
set(header_members "")
foreach(header IN LISTS headers)
    file(READ ${header} header_text)
    member_dates("${header_text}" declared)
    list(APPEND header_members ${declared})
endforeach()

# rule_of(<code> <variable>): the index of the first rule the code breaks,
# -1 for none.
function(rule_of code variable)
    set(result -1)
    # What a picker's display format or a reading of a text back holds is
    # no display of ours: the call's own arguments are not looked at.
    string(REGEX REPLACE "(setDisplayFormat|fromString)${space}\\(([^()]|\\([^()]*\\))*\\)" "\\1()" code "${code}")
    # Only a line with a text or one of these words can break a rule.
    if(code MATCHES "toString|[Ff]ormat|\"|arg|number")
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
    # The file's dates and times: names declared as one, and calls that give
    # one. Such a value written with toString (no form, a pattern kept in a
    # name, any form), through a variant, or formatted with a pattern kept in
    # a name instead of a form of rt::forms, is a date in a form of its own.
    set(rules ${base_rules})
    set(rule_names ${base_names})
    string(REGEX MATCHALL "(QDate|QDateTime|QTime)[ \t&]+[A-Za-z_][A-Za-z0-9_]*" declared "${text}")
    set(date_names "")
    foreach(declaration IN LISTS declared)
        string(REGEX REPLACE "^(QDate|QDateTime|QTime)[ \t&]+" "" name "${declaration}")
        list(APPEND date_names "${name}")
    endforeach()
    # A date where a value is called on (date_value) and where it is handed
    # over (date_argument, up to the bracket or comma after it).
    set(date_value "${date_calls}")
    set(date_argument "${date_calls}")
    if(date_names)
        list(REMOVE_DUPLICATES date_names)
        list(JOIN date_names "|" names)
        set(date_value "((^|[^A-Za-z0-9_.>])(${names})|${date_calls})")
        set(date_argument "(${names}|${date_calls})")
    endif()
    list(APPEND rules
        "${date_value}${space}(\\.|->)${space}toString${space}\\("
        "QVariant${space}\\(${space}${date_argument}${space}\\)${space}\\.${space}toString${space}\\("
        "format${space}\\(${space}${date_argument}${space},${space}[A-Za-z_][A-Za-z0-9_]*${space}\\)"
        "toString${space}\\(${space}${date_argument}${space}[,)]")
    list(APPEND rule_names
        "toString of a date, not a form of rt::forms"
        "a date written through a variant"
        "format with a pattern kept in a name"
        "a locale's form of a date")
    # A date member read through its object (row.when, r->date): one the
    # headers or the file itself declare.
    member_dates("${text}" members)
    list(APPEND members ${header_members})
    if(members)
        list(REMOVE_DUPLICATES members)
        list(JOIN members "|" names)
        list(APPEND rules "(\\.|->)${space}(${names})${space}(\\.|->)${space}toString${space}\\(")
        list(APPEND rule_names "toString of a struct's date, not a form of rt::forms")
    endif()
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
                set_property(GLOBAL APPEND PROPERTY used_places ${k})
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

# A place allowed that holds nothing to allow any more goes, so the list
# stays short. Only on the project's own sources: the check's sample folders
# have other names.
if(EXISTS ${SOURCE_DIR}/platform/core/Conversions.h)
    get_property(used GLOBAL PROPERTY used_places)
    set(k 0)
    foreach(file IN LISTS allowed_files)
        if(NOT k IN_LIST used)
            list(GET allowed_pieces ${k} piece)
            string(APPEND found "DateForms.cmake: the place allowed in ${file} (${piece}) allows nothing any more\n")
        endif()
        math(EXPR k "${k} + 1")
    endforeach()
endif()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The places above write a date with a pattern of their own; show it with "
        "platform::rt::format and a form of platform::rt::forms (Conversions.h), or add the form there.")
endif()
