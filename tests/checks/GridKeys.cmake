# A grid row carries the key of the record it shows (FlexGrid::setRowKey,
# rowKey) and a column is named (an enum of the grid's columns), so a column
# added or moved cannot silently hand another column's text to the code that
# reads it. Outside the platform layer this check fails, with the file and
# line, on
# - a cell's text read as a whole number: toInt, toUInt, toLong, toULong,
#   toLongLong, toULongLong, toShort or toUShort called on textMatrix(...) or
#   on gridModel()->text(...) (trimmed or not, spaced or split over lines), on
#   a QVariant made of it, or on a variable the file fills from one;
#   std::stoi and its kin and atoi and its kin given a cell;
# - the same conversions of a lambda or helper of the file that returns a
#   cell's text ("auto cell = [&](int c) { return grid->textMatrix(r, c); }",
#   "QString Window::cellText(int r, int c) const { return ...textMatrix(...
#   }"): called and converted, kept in a variable first or handed to the
#   standard library's readers;
# - a column named by a number literal in a call of the grid's members that
#   take a column: textMatrix, setTextMatrix, gridModel()->text, the cell's
#   colours, font and picture, cellRect, the fitting and measuring members
#   (column second); colWidth, setColWidth, the alignments, mergeCol,
#   setMergeCol, the caption, printed and fitted widths, widenToCaptions,
#   isFitted, setCol (column first); dressAsCaptionRow (both columns);
# - a column named by a number literal in a call of the members a grid
#   inherits from the view (setColumnWidth, columnWidth, setColumnHidden,
#   isColumnHidden, hideColumn, showColumn, resizeColumnToContents,
#   sortByColumn, selectColumn, columnViewportPosition; column first) on a
#   grid: a name the file or its header declares as a FlexGrid (a pointer,
#   a reference, one made with new or namedControl), or called on no object
#   in a file that builds a class on FlexGrid;
# - in a file that uses the grid (it or its header includes
#   platform/grid/FlexGrid.h or names platform::FlexGrid), a column compared with
#   a number literal: a name that holds a column (col, column, or one ending
#   in Col or Column, with or without a trailing underscore, the grid's col()
#   too) on either side of ==, !=, <, <=, > or >=. A comparison with -1, or an
#   ordering one with 0 (col < 0, col >= 0), asks whether there is a column
#   at all and is let through.
# Other tables and lists (QTableWidget, QListWidget) are not grids here: they
# keep a record's key in an item's data role, which this check does not
# read.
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
# A cell's text: the grid's textMatrix(...) or its model's text(...).
set(cell_member "(textMatrix|gridModel${space}\\(${space}\\)${space}-?[.>]${space}text)")
set(cell "${cell_member}${space}${arguments}")
# The object a member is called on: "MS1->", "grid_ -> ", "a.b.", "Grid@2@->".
set(owner "([A-Za-z0-9_@]+${space}-?[.>]${space})+")
# Before a member called on no object: anything that cannot end a name.
set(called "(${owner}|[^A-Za-z0-9_])")
# Before a name that is no member of another object: anything that cannot end
# a name or a member's arrow or dot (not a line break, so that the place
# reported is the name's own line).
set(unowned "[^A-Za-z0-9_.>:\n]")
set(word "[A-Za-z_][A-Za-z0-9_]*")
# The object a view's member is called on, its last step possibly a call
# ("panel->grid()->").
set(view_owner "([A-Za-z0-9_@]+(${space}\\(${space}\\))?${space}(->|\\.)${space})+")
# A name that holds a column, and the grid's current column.
set(column_name "(col|column|[A-Za-z0-9_]*Col|[A-Za-z0-9_]*Column)_?(${space}\\(${space}\\))?")
set(comparison "(==|!=|<=|>=|<|>)")

set(column_second
    textMatrix setTextMatrix cellBackColor setCellBackColor cellForeColor setCellForeColor
    cellFontUnderline setCellFontUnderline cellFontBold setCellFontBold cellPicture setCellPicture
    cellPictureAlignment setCellPictureAlignment cellRect fittingWidth wrappedHeight textExtent widenColumnTo)
set(column_first
    colWidth setColWidth colAlignment setColAlignment fixedAlignment setFixedAlignment mergeCol setMergeCol
    setCaptionColWidth printedWidth setPrintedWidth setFittedWidth widenToCaptions isFitted setCol)
list(APPEND column_second "gridModel${space}\\(${space}\\)${space}-?[.>]${space}text")
set(view_members
    setColumnWidth columnWidth setColumnHidden isColumnHidden hideColumn showColumn resizeColumnToContents
    sortByColumn selectColumn columnViewportPosition)
list(JOIN column_second "|" column_second)
list(JOIN column_first "|" column_first)
list(JOIN view_members "|" view_members)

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

# listable_text(<variable> <file>): the file's text as the checks read it:
# CMake lists split on semicolons, except inside square brackets; comments
# say what code did and do nothing.
function(listable_text variable path)
    file(READ ${path} value)
    make_listable(value)
    string(REGEX REPLACE "//[^\n]*" "" value "${value}")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    if(NOT text MATCHES "textMatrix|[Cc]ol|[Cc]ell")
        continue()
    endif()
    listable_text(text ${SOURCE_DIR}/${source})
    # The file and the header of its pair, for what they declare.
    set(declared "${text}")
    string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
    if(NOT header STREQUAL source AND EXISTS ${SOURCE_DIR}/${header})
        listable_text(header_text ${SOURCE_DIR}/${header})
        string(APPEND declared "\n${header_text}")
    endif()

    # A cell read as a whole number, straight or through a QVariant.
    string(REGEX MATCHALL "(QVariant${space}\\(${space})?${owner}${cell}(${space}\\))?${trims}${space}\\.${space}${integers}${space}\\("
        reads "${text}")
    foreach(read IN LISTS reads)
        report(${source} "${read}")
    endforeach()

    # The file's lambdas and helpers that return a cell's text.
    string(REGEX MATCHALL "${word}${space}=${space}@[^@]*@${space}\\([^()]*\\)${space}(mutable${space})?(->${space}[A-Za-z_:]+${space})?\\{${space}return${space}(${owner})?${cell_member}${space}\\("
        lambdas "${text}")
    string(REGEX MATCHALL "${word}${space}\\([^()]*\\)${space}(const${space})?(noexcept${space})?\\{${space}return${space}(${owner})?${cell_member}${space}\\("
        functions "${text}")
    set(helpers "")
    foreach(definition IN LISTS lambdas functions)
        string(REGEX MATCH "^${word}" name "${definition}")
        if(NOT name MATCHES "^(if|for|while|switch|catch|return)$" AND NOT name IN_LIST helpers)
            list(APPEND helpers "${name}")
        endif()
    endforeach()
    list(JOIN helpers "|" helpers)
    if(helpers)
        # A helper's cell read as a whole number, straight or through a QVariant.
        string(REGEX MATCHALL "${unowned}(${helpers})${space}${arguments}${trims}${space}\\.${space}${integers}${space}\\("
            reads "${text}")
        string(REGEX MATCHALL "QVariant${space}\\(${space}(${helpers})${space}${arguments}${space}\\)${trims}${space}\\.${space}${integers}${space}\\("
            wrapped "${text}")
        foreach(read IN LISTS reads wrapped)
            report(${source} "${read}")
        endforeach()
        set(reader "(${owner}${cell_member}|${unowned}(${helpers}))${space}\\(")
    else()
        set(reader "${owner}${cell_member}${space}\\(")
    endif()

    # A cell handed to the standard library's readers of a whole number.
    string(REGEX MATCHALL "(std${space}::${space})?(stoi|stol|stoll|stoul|stoull|atoi|atol|atoll|strtol|strtoll)${space}${arguments}"
        calls "${text}")
    foreach(call IN LISTS calls)
        if(call MATCHES "${reader}")
            report(${source} "${call}")
        endif()
    endforeach()
    # A variable filled from a cell, read as a whole number later.
    string(REGEX MATCHALL "(QString|auto|QVariant)${space}(const${space})?&?${space}${word}${space}(=|\\{|\\()${space}${reader}"
        kept "${text}")
    foreach(declaration IN LISTS kept)
        string(REGEX MATCH "(${word})${space}(=|\\{|\\()${space}(${owner})?(textMatrix|gridModel|${helpers})" name "${declaration}")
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

    # A column named by a number in a member the grid inherits from the view:
    # on a name declared as a grid, or on no object in a grid class of ours.
    set(grids "")
    string(REGEX MATCHALL "FlexGrid${space}(const${space})?[*&]${space}(const${space})?${word}" pointers "${declared}")
    string(REGEX MATCHALL "${word}${space}=${space}(new${space}(platform${space}::${space})?FlexGrid|[A-Za-z_:]*${space}<${space}(platform${space}::${space})?FlexGrid${space}>)"
        made "${declared}")
    foreach(declaration IN LISTS pointers)
        string(REGEX MATCH "${word}$" name "${declaration}")
        list(APPEND grids "${name}")
    endforeach()
    foreach(declaration IN LISTS made)
        string(REGEX MATCH "^${word}" name "${declaration}")
        list(APPEND grids "${name}")
    endforeach()
    string(REGEX MATCHALL "${view_owner}(${view_members})${space}\\(${space}${number}${space}[,)]" calls "${text}")
    foreach(call IN LISTS calls)
        string(REGEX MATCH "([A-Za-z0-9_@]+)(${space}\\(${space}\\))?${space}(->|\\.)${space}(${view_members})${space}\\(" last "${call}")
        string(REGEX REPLACE "@.*$" "" name "${CMAKE_MATCH_1}")
        if(name IN_LIST grids)
            report(${source} "${call}")
        endif()
    endforeach()
    if(declared MATCHES "public${space}(platform${space}::${space})?FlexGrid[^A-Za-z0-9_]")
        string(REGEX MATCHALL "${unowned}(${view_members})${space}\\(${space}${number}${space}[,)]" calls "${text}")
        foreach(call IN LISTS calls)
            report(${source} "${call}")
        endforeach()
    endif()

    # A column compared with a number, in a file that uses the grid.
    if(declared MATCHES "platform/grid/FlexGrid\\.h|platform${space}::${space}FlexGrid[^A-Za-z0-9_]")
        string(REGEX MATCHALL "[^A-Za-z0-9_\n]${column_name}${space}${comparison}${space}${number}[^A-Za-z0-9_.]"
            compared "${text}")
        string(REGEX MATCHALL "[^A-Za-z0-9_.>\n]${number}${space}${comparison}${space}${column_name}[^A-Za-z0-9_(]"
            reversed "${text}")
        foreach(comparison_text IN LISTS compared reversed)
            string(REGEX MATCH "${comparison}${space}(${number})[^0-9]*$" forward "${comparison_text}")
            if(forward)
                set(operator "${CMAKE_MATCH_1}")
                set(value "${CMAKE_MATCH_2}")
            else()
                string(REGEX MATCH "(${number})${space}${comparison}" backward "${comparison_text}")
                set(value "${CMAKE_MATCH_1}")
                set(operator "${CMAKE_MATCH_2}")
            endif()
            # Whether there is a column at all, not which one.
            if(value MATCHES "^-1$" OR (value MATCHES "^[-+]?0$" AND NOT operator MATCHES "^(==|!=)$"))
                continue()
            endif()
            # The character after the comparison is no part of it.
            string(REGEX REPLACE ".$" "" comparison_text "${comparison_text}")
            report(${source} "${comparison_text}")
        endforeach()
    endif()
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
