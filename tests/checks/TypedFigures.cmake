# A figure typed into a box or a cell editor becomes a number once, through
# the platform's typed readers (typedAmount, typedCents, typedAmountOrNone and
# the area readers built on them, which refuse what is no figure with the
# box's message), and a figure a window shows from what is stored through
# shownAmount. Outside the platform layer, in every file that builds
# widgets, this check fails, with the file and line, on a box's or a cell's
# text turned into a figure another way:
# - Money::fromText, rt::val or leadingNumber of an expression that reads a
#   box's text (text(), toPlainText(), currentText(), displayText()) or a
#   grid's cell (textMatrix), however it is spaced or split over lines, and
#   the standard library's readers (std::stod, atof, strtod ...) of one;
# - toDouble, toFloat, toInt, toUInt, toLong, toULong, toLongLong, toULongLong,
#   toShort or toUShort called on a box's text, trimmed, simplified or with
#   commas removed or replaced first;
# - toDouble or toFloat called on a grid's cell, the same way;
# - the same conversions of a text kept in a name of its own first, where
#   the name is declared (const QString t = box->text(); ... t.toDouble(),
#   a QVariant v(box->text()) too) or later (t = box->text());
# - a conversion handed such a text: a locale's (QLocale().toDouble(
#   box->text())) or a variant made of it (QVariant(cell).toDouble());
# - shownAmount, the reader of stored figures, of a cell of a grid the window
#   writes a box's text into (an in-place editor's cells hold what was typed);
# - any figure reader (Money::fromText, rt::val, leadingNumber, shownAmount,
#   the typed readers typedAmount, typedCents ... and the area's typed...
#   readers, toDouble or toFloat) handed the text of a grid that has a cell
#   editor (addCellEditor): its cell (textMatrix), its current cell (text())
#   or a text kept from either. Such a grid's cells hold their figures as
#   values (setFigure, setCell; an editor's commit sets the value it took):
#   read figure() or cellValue(), never the text.
# A whole number read from a grid's cell is a key, which checks/grid_keys
# keeps on the row itself; it is no typed figure and is not looked at here.
#
# The few places that may read a box another way are listed below, each with
# the spelling it may use and why; anything else in their files is checked.
#
# cmake -DSOURCE_DIR=<project>/src -P TypedFigures.cmake

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

# file#spelling (a regular expression on the spelling as reported)#why
set(allowed
    "attendance/frm留言板.cpp#^Text1@(k|[0-3])@->text\\(\\)\\.toInt\\($#hours and minutes of a time range: each box takes two digits and the handler itself refuses a value past 23 or 59"
    "attendance/frm员工排班及出勤情况.cpp#^Text1@[01]@->text\\(\\)\\.toInt\\($#the year and month the window shows, set from today or picked from its lists"
    "evaluation/run/frm考评.cpp#^Text1@6@->text\\(\\)\\.toInt\\($#a locked box: the count of chosen objects the window itself keeps"
    "contracts/frm合同信息浏览.cpp#^platform::rt::val\\(Text@3@->text\\(\\)\\)$#the contract term moves the shown end date as it is typed, and nothing is stored from this reading"
    "documents/routes/RouteEditor.cpp#^platform::rt::val\\(Text(1|12)@2@->text\\(\\)\\)$#a route step's order, a small whole number the route itself checks against its range"
    "documents/drafting/frmXZ文件草稿箱NewFormat.cpp#^Text9->text\\(\\)\\.toDouble\\($#a font size for the editor, used only when it reads as a positive number and never stored"
    "evaluation/results/frm考评结果排序.cpp#^platform::rt::val\\(MSFlexGrid1->textMatrix\\(row, col\\(RankCol::Score\\)\\)\\)$#scores the window lists from the database, compared to sort them"
    "evaluation/setup/Frm考评体系设置Items.cpp#^platform::rt::val\\(MS1->textMatrix\\(r, hubColSummary\\)\\)$#a flag column the window fills from the database, never typed")

set(space "[ \t\r\n]*")
set(box_text "(text|toPlainText|currentText|displayText)${space}\\(${space}\\)")
# The object a member is called on: "Text1[2]->", "grid_ -> ", "a.b.".
set(owner "([A-Za-z0-9_@]+${space}(->|\\.)${space})*")
set(trims "(${space}\\.${space}(trimmed|simplified)${space}\\(${space}\\))*")
set(word "[A-Za-z_][A-Za-z0-9_]*")
# An argument list with up to three levels of brackets inside it.
set(arguments "\\([^()]*(\\([^()]*(\\([^()]*(\\([^()]*\\)[^()]*)*\\)[^()]*)*\\)[^()]*)*\\)")
# What a text chain makes of a text before it is read: trimmed, simplified,
# a thousands comma or a blank removed or replaced.
set(chained "(${space}\\.${space}(trimmed|simplified|remove|replace)${space}\\([^()]*(\\([^()]*\\)[^()]*)*\\))*")
# An argument list with one level of brackets inside it.
set(short_arguments "\\([^()]*(\\([^()]*\\)[^()]*)*\\)")
set(conversions "toDouble|toFloat|toInt|toUInt|toLong|toULong|toLongLong|toULongLong|toShort|toUShort")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^platform/")

set(found "")
# report(<source> <spelling>): as ChoiceSignals.cmake's: adds the line of the
# spelling's first place in the text not reported yet, unless the allow-list
# names it, and blanks that place (its lines kept).
function(report source spelling)
    spelling_place()
    shown_spelling()
    set(listed FALSE)
    foreach(entry IN LISTS allowed)
        string(REPLACE "#" ";" parts "${entry}")
        list(GET parts 0 file)
        list(GET parts 1 pattern)
        if(source STREQUAL file AND shown MATCHES "${pattern}")
            set(listed TRUE)
            set_property(GLOBAL APPEND PROPERTY used_entries "${file}#${pattern}")
        endif()
    endforeach()
    if(NOT listed)
        set(found "${found}${SOURCE_DIR}/${source}:${line}: ${shown}\n" PARENT_SCOPE)
    endif()
    blank_spelling()
endfunction()

foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    # Only files that build widgets: a service reads stored values.
    if(NOT text MATCHES "QLineEdit|QTextEdit|QPlainTextEdit|QComboBox|FlexGrid|QTableWidget|QLabel")
        continue()
    endif()
    # CMake lists split on semicolons, except inside square brackets.
    make_listable(text)

    # Texts kept in a name of their own first: a box's text (with what is
    # chained onto it) or a cell's, assigned where the name is declared.
    set(kept_boxes "")
    set(kept_cells "")
    string(REGEX MATCHALL "(QString|QVariant|auto)[ \t\r\n&]+[A-Za-z_][A-Za-z0-9_]*[ \t\r\n]*[={(][^\n]*" keeps "${text}")
    # A name given a box's text after it was declared.
    # (Semicolons are commas here: make_listable.)
    string(REGEX MATCHALL "[\n,{}][ \t\r\n]*[A-Za-z_][A-Za-z0-9_]*[ \t\r\n]*=[^=\n][^\n]*" assigned "${text}")
    foreach(assignment IN LISTS assigned)
        string(REGEX REPLACE "^[\n,{}][ \t\r\n]*" "= " assignment "${assignment}")
        list(APPEND keeps "${assignment}")
    endforeach()
    foreach(keep IN LISTS keeps)
        if(NOT keep MATCHES "^(QString|QVariant|auto|=)[ \t\r\n&]+(${word})${space}[={(]${space}${owner}(item${space}\\([^()]*\\)${space}->${space})?(${box_text}|textMatrix)")
            continue()
        endif()
        set(name "${CMAKE_MATCH_2}")
        # (Quoted: a group that took no part leaves its variable unset.)
        if("${CMAKE_MATCH_6}" STREQUAL "textMatrix" OR NOT "${CMAKE_MATCH_5}" STREQUAL "")
            list(APPEND kept_cells "${name}")
        else()
            list(APPEND kept_boxes "${name}")
        endif()
    endforeach()
    set(typed "${box_text}|textMatrix${space}\\(")
    set(kept_box "@none@")
    if(kept_boxes)
        list(JOIN kept_boxes "|" kept_box)
    endif()
    set(kept_cell "@none@")
    if(kept_cells)
        list(JOIN kept_cells "|" kept_cell)
    endif()
    set(kept "(^|[^A-Za-z0-9_.>])(${kept_box}|${kept_cell})([^A-Za-z0-9_]|$)")

    # The readers of a leading number, and the standard library's, given a
    # box's text or a cell, or a text kept from one.
    string(REGEX MATCHALL "(([A-Za-z_][A-Za-z0-9_]*${space}::${space})*(Money${space}::${space}fromText|rt${space}::${space}val)|leadingNumber|(std${space}::${space})?(stod|stof|stold|stoi|stol|stoll|stoul|stoull|atof|atoi|atol|atoll|strtod|strtof|strtol|strtoll))${space}${arguments}"
        calls "${text}")
    foreach(call IN LISTS calls)
        if(call MATCHES "${typed}" OR call MATCHES "${kept}")
            report(${source} "${call}")
        endif()
    endforeach()

    # A conversion called on a box's text, on what a text chain (trimmed,
    # a comma removed ...) makes of it, or on a text kept from a box; one of
    # a list's or table's item (item(row, column)->text()) is a cell.
    string(REGEX MATCHALL "${owner}(item${space}\\([^()]*\\)${space}->${space})?${box_text}${chained}${space}\\.${space}(${conversions})${space}\\("
        converted "${text}")
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_.>])(${kept_box})${chained}${space}\\.${space}(${conversions})${space}\\("
        kept_converted "${text}")
    foreach(conversion IN LISTS converted kept_converted)
        if(conversion MATCHES "item${space}\\(.*->${space}text" AND NOT conversion MATCHES "\\.${space}to(Double|Float)")
            continue()
        endif()
        string(REGEX REPLACE "^[^A-Za-z0-9_]" "" conversion "${conversion}")
        report(${source} "${conversion}")
    endforeach()

    # A fraction read from a cell, or from a text kept from one.
    string(REGEX MATCHALL "${owner}textMatrix${space}\\([^()]*\\)${chained}${space}\\.${space}(toDouble|toFloat)${space}\\("
        cells "${text}")
    string(REGEX MATCHALL "(^|[^A-Za-z0-9_.>])(${kept_cell})${chained}${space}\\.${space}(toDouble|toFloat)${space}\\("
        kept_cells_read "${text}")
    foreach(cell IN LISTS cells kept_cells_read)
        string(REGEX REPLACE "^[^A-Za-z0-9_]" "" cell "${cell}")
        report(${source} "${cell}")
    endforeach()

    # A toolkit conversion handed the text: a locale's (QLocale().toDouble(
    # box->text())) or a variant made of it (QVariant(box->text()).toInt()).
    string(REGEX MATCHALL "QVariant${space}${short_arguments}${chained}${space}\\.${space}(${conversions})${space}\\("
        variants "${text}")
    string(REGEX MATCHALL "[.>]${space}(${conversions})${space}${arguments}" handed "${text}")
    list(APPEND handed ${variants})
    foreach(call IN LISTS handed)
        if(call MATCHES "^QVariant")
            string(REGEX REPLACE "\\.${space}(${conversions})${space}\\($" "" inner "${call}")
        else()
            string(REGEX REPLACE "^[.>]${space}(${conversions})${space}" "" inner "${call}")
        endif()
        if(inner MATCHES "${typed}" OR inner MATCHES "${kept}")
            string(REGEX REPLACE "^[.>]${space}" "" call "${call}")
            report(${source} "${call}")
        endif()
    endforeach()

    # The reader of stored figures handed what was typed: a cell of a grid
    # the window writes a box's text into (an in-place editor's).
    set(edited "")
    string(REGEX MATCHALL "(${word})${space}(->|\\.)${space}setTextMatrix${space}${arguments}" writes "${text}")
    foreach(write IN LISTS writes)
        if(write MATCHES "${box_text}" OR write MATCHES "[,(]${space}(${kept_box})${space}(\\)|,)")
            string(REGEX MATCH "^${word}" grid "${write}")
            list(APPEND edited "${grid}")
        endif()
    endforeach()
    set(edited_cell "@none@")
    if(edited)
        list(REMOVE_DUPLICATES edited)
        list(JOIN edited "|" edited_cell)
    endif()
    string(REGEX MATCHALL "([A-Za-z_][A-Za-z0-9_]*${space}::${space})*shownAmount${space}${arguments}" shown_calls "${text}")
    foreach(call IN LISTS shown_calls)
        if(call MATCHES "(^|[^A-Za-z0-9_])(${edited_cell})${space}(->|\\.)${space}textMatrix${space}\\(")
            report(${source} "${call}")
        endif()
    endforeach()

    # A figure read back from the text of a grid with a cell editor: its
    # cells hold their figures as values.
    string(REGEX MATCHALL "(${word})${space}(->|\\.)${space}addCellEditor${space}\\(" editor_calls "${text}")
    set(editor_grids "")
    foreach(call IN LISTS editor_calls)
        string(REGEX MATCH "^${word}" grid "${call}")
        list(APPEND editor_grids "${grid}")
    endforeach()
    if(editor_grids)
        list(REMOVE_DUPLICATES editor_grids)
        list(JOIN editor_grids "|" editor_grid)
        set(grid_text "(^|[^A-Za-z0-9_])(${editor_grid})${space}(->|\\.)${space}(textMatrix${space}\\(|text${space}\\(${space}\\))")
        # Names given the text of such a grid's cell.
        set(kept_editor "")
        foreach(keep IN LISTS keeps)
            if(keep MATCHES "^(QString|QVariant|auto|=)[ \t\r\n&]+(${word})${space}[={(]${space}(${editor_grid})${space}(->|\\.)${space}(textMatrix|text${space}\\(${space}\\))")
                list(APPEND kept_editor "${CMAKE_MATCH_2}")
            endif()
        endforeach()
        set(kept_editor_text "@none@")
        if(kept_editor)
            list(JOIN kept_editor "|" kept_editor_text)
        endif()
        set(kept_editor_name "(^|[^A-Za-z0-9_.>])(${kept_editor_text})([^A-Za-z0-9_]|$)")
        string(REGEX MATCHALL "(([A-Za-z_][A-Za-z0-9_]*${space}::${space})*(Money${space}::${space}fromText|rt${space}::${space}val|shownAmount|typed[A-Z][A-Za-z0-9_]*)|leadingNumber)${space}${arguments}"
            readers "${text}")
        foreach(call IN LISTS readers)
            if(call MATCHES "${grid_text}" OR call MATCHES "${kept_editor_name}")
                report(${source} "${call}")
            endif()
        endforeach()
        string(REGEX MATCHALL "(^|[^A-Za-z0-9_.>])(${editor_grid})${space}(->|\\.)${space}(textMatrix${space}${short_arguments}|text${space}\\(${space}\\))${chained}${space}\\.${space}(toDouble|toFloat)${space}\\("
            fractions "${text}")
        string(REGEX MATCHALL "(^|[^A-Za-z0-9_.>])(${kept_editor_text})${chained}${space}\\.${space}(toDouble|toFloat)${space}\\("
            kept_fractions "${text}")
        foreach(fraction IN LISTS fractions kept_fractions)
            string(REGEX REPLACE "^[^A-Za-z0-9_]" "" fraction "${fraction}")
            report(${source} "${fraction}")
        endforeach()
    endif()
endforeach()

# An entry that allows nothing any more goes, so the list stays short. Only
# on the project's own sources: the check's sample folders have other names.
if(EXISTS ${SOURCE_DIR}/platform/core/Money.h)
    get_property(used GLOBAL PROPERTY used_entries)
    foreach(entry IN LISTS allowed)
        string(REPLACE "#" ";" parts "${entry}")
        list(GET parts 0 file)
        list(GET parts 1 pattern)
        if(NOT "${file}#${pattern}" IN_LIST used)
            set(found "${found}TypedFigures.cmake: the entry for ${file} (${pattern}) allows nothing any more\n")
        endif()
    endforeach()
endif()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The places above turn a box's or a cell's text into a figure outside the typed readers; "
        "read a typed figure with platform::typedAmount, typedCents or typedAmountOrNone (or the area's reader built "
        "on them) and a shown one with platform::shownAmount; a grid with a cell editor holds its figures as its cells' "
        "values (figure, cellValue); or list the place in TypedFigures.cmake with its reason.")
endif()
