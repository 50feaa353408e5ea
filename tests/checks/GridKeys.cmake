# A grid row carries the key of the record it shows (FlexGrid::setRowKey,
# rowKey) and a column is named (an enum of the grid's columns), so a column
# added or moved cannot silently hand another column's text to the code that
# reads it. Outside the platform layer this check fails, with the file and
# line, on
# - a cell's text read as a whole number: toInt, toUInt, toLong, toULong,
#   toLongLong, toULongLong, toShort or toUShort called on textMatrix(...)
#   (trimmed or not, spaced or split over lines), on a QVariant made of it, or
#   on a variable the file fills from textMatrix(...); std::stoi and its kin
#   and atoi and its kin given a cell;
# - a column named by a number literal in a call of the grid's members that
#   take a column: textMatrix, setTextMatrix, the cell's colours, font and
#   picture, cellRect, the fitting and measuring members (column second);
#   colWidth, setColWidth, the alignments, mergeCol, setMergeCol, the caption,
#   printed and fitted widths, widenToCaptions, isFitted, setCol (column
#   first); dressAsCaptionRow (both columns).
# ALLOWED names a file of entries "<path from SOURCE_DIR> | <regular
# expression on the spelling as reported, or *> | <why>": the places it
# allows, each with its reason. An entry that allows nothing fails.
#
# cmake -DSOURCE_DIR=<project>/src [-DALLOWED=<file>] -P GridKeys.cmake

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

set(allowed "")
if(ALLOWED)
    file(STRINGS ${ALLOWED} entries ENCODING UTF-8 REGEX "^[^#].* \\| .* \\| ")
    foreach(entry IN LISTS entries)
        string(REGEX MATCH "^([^|]*[^| ]) \\| (.*[^ ]) \\| (.*)$" parts "${entry}")
        set(place "${CMAKE_MATCH_1}#${CMAKE_MATCH_2}")
        if(NOT CMAKE_MATCH_3 MATCHES "[A-Za-z]")
            message(FATAL_ERROR "${ALLOWED}: the entry \"${entry}\" gives no reason")
        endif()
        list(APPEND allowed "${place}")
    endforeach()
endif()

set(space "[ \t\r\n]*")
set(number "[-+]?[0-9]+")
set(trims "(${space}\\.${space}(trimmed|simplified)${space}\\(${space}\\))*")
set(integers "(toInt|toUInt|toLong|toULong|toLongLong|toULongLong|toShort|toUShort)")
# An argument: no comma outside the one level of brackets it may hold.
set(argument "([^(),]|\\([^()]*\\))*")
# An argument list with up to two levels of brackets inside it.
set(arguments "\\([^()]*(\\([^()]*(\\([^()]*\\)[^()]*)*\\)[^()]*)*\\)")
set(cell "textMatrix${space}${arguments}")
# The object a member is called on: "MS1->", "grid_ -> ", "a.b.", "Grid@2@->".
set(owner "([A-Za-z0-9_@]+${space}(->|\\.)${space})+")
# Before a member called on no object: anything that cannot end a name.
set(called "(${owner}|[^A-Za-z0-9_])")

set(column_second
    textMatrix setTextMatrix cellBackColor setCellBackColor cellForeColor setCellForeColor
    cellFontUnderline setCellFontUnderline cellFontBold setCellFontBold cellPicture setCellPicture
    cellPictureAlignment setCellPictureAlignment cellRect fittingWidth wrappedHeight textExtent widenColumnTo)
set(column_first
    colWidth setColWidth colAlignment setColAlignment fixedAlignment setFixedAlignment mergeCol setMergeCol
    setCaptionColWidth printedWidth setPrintedWidth setFittedWidth widenToCaptions isFitted setCol)
list(JOIN column_second "|" column_second)
list(JOIN column_first "|" column_first)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^platform/")

set(found "")
# report(<source> <spelling>): as TypedFigures.cmake's: adds the line of the
# spelling's first place in the text not reported yet, unless the allow-list
# names it, and blanks that place (its lines kept).
function(report source spelling)
    spelling_place()
    shown_spelling()
    string(REGEX REPLACE "^[^A-Za-z0-9_@]+" "" shown "${shown}")
    set(listed FALSE)
    foreach(entry IN LISTS allowed)
        string(FIND "${entry}" "#" cut)
        string(SUBSTRING "${entry}" 0 ${cut} file)
        math(EXPR cut "${cut} + 1")
        string(SUBSTRING "${entry}" ${cut} -1 pattern)
        if(NOT source STREQUAL file)
            continue()
        endif()
        if(pattern STREQUAL "*")
            set(matches TRUE)
        elseif(shown MATCHES "${pattern}")
            set(matches TRUE)
        else()
            set(matches FALSE)
        endif()
        if(matches)
            set(listed TRUE)
            set_property(GLOBAL APPEND PROPERTY used_entries "${entry}")
        endif()
    endforeach()
    if(NOT listed)
        set(found "${found}${SOURCE_DIR}/${source}:${line}: ${shown}\n" PARENT_SCOPE)
    endif()
    blank_spelling()
endfunction()

foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    if(NOT text MATCHES "textMatrix|[Cc]ol|[Cc]ell")
        continue()
    endif()
    # CMake lists split on semicolons, except inside square brackets; comments
    # say what code did and do nothing.
    make_listable(text)
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")

    # A cell read as a whole number, straight or through a QVariant.
    string(REGEX MATCHALL "(QVariant${space}\\(${space})?${owner}${cell}(${space}\\))?${trims}${space}\\.${space}${integers}${space}\\("
        reads "${text}")
    foreach(read IN LISTS reads)
        report(${source} "${read}")
    endforeach()
    # A cell handed to the standard library's readers of a whole number.
    string(REGEX MATCHALL "(std${space}::${space})?(stoi|stol|stoll|stoul|stoull|atoi|atol|atoll|strtol|strtoll)${space}${arguments}"
        calls "${text}")
    foreach(call IN LISTS calls)
        if(call MATCHES "textMatrix${space}\\(")
            report(${source} "${call}")
        endif()
    endforeach()
    # A variable filled from a cell, read as a whole number later.
    string(REGEX MATCHALL "(QString|auto|QVariant)${space}(const${space})?&?${space}[A-Za-z_][A-Za-z0-9_]*${space}(=|\\{|\\()${space}${owner}textMatrix${space}\\("
        kept "${text}")
    foreach(declaration IN LISTS kept)
        string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)${space}(=|\\{|\\()${space}${owner}textMatrix" name "${declaration}")
        set(name "${CMAKE_MATCH_1}")
        string(REGEX MATCHALL "[^A-Za-z0-9_.>:]${name}${trims}${space}\\.${space}${integers}${space}\\(" uses "${text}")
        foreach(use IN LISTS uses)
            report(${source} "${use}")
        endforeach()
    endforeach()

    # A column named by a number.
    string(REGEX MATCHALL "${called}(${column_second})${space}\\(${argument},${space}${number}${space}[,)]"
        literals "${text}")
    string(REGEX MATCHALL "${called}(${column_first})${space}\\(${space}${number}${space}[,)]"
        firsts "${text}")
    string(REGEX MATCHALL "${called}dressAsCaptionRow${space}\\(${argument},(${space}${number}${space},${argument}|${argument},${space}${number}${space})\\)"
        captions "${text}")
    foreach(literal IN LISTS literals firsts captions)
        report(${source} "${literal}")
    endforeach()
endforeach()

# An entry that allows nothing any more goes, so the list stays short.
if(ALLOWED)
    get_property(used GLOBAL PROPERTY used_entries)
    foreach(entry IN LISTS allowed)
        if(NOT "${entry}" IN_LIST used)
            string(REPLACE "#" " | " entry "${entry}")
            set(found "${found}${ALLOWED}: the entry \"${entry}\" allows nothing any more\n")
        endif()
    endforeach()
endif()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The places above read a record's key from a cell's text or name a grid's column by a "
        "number: keep the key with the row (FlexGrid::setRowKey, rowKey) and name the grid's columns (an enum "
        "class of the window's or panel's), or list the place in the allow-list with its reason.")
endif()
