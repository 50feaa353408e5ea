# A window reads a multi-line box's text as it is stored (platform::storedText,
# and compares it so, platform::sameAsStored: its lines apart by CR LF), and
# limits a one-line box's typing without cutting what it shows
# (platform::limitTyping, platform::limitToColumn). Outside the platform layer
# this check fails, with the file and line, on
# - a read of a box's own text by toPlainText through a pointer
#   (box->toPlainText(), with any blanks or line breaks around the arrow), which
#   gives Qt's LF line ends; a figure's toPlainText (platform::Money, read by a
#   dot) is no box's;
# - QLineEdit::setMaxLength, which cuts a value the window puts in as well.
# A call broken over lines counts on the line of its arrow. The places that
# read a box's own text for what it is in the box (a position of its cursor)
# are allowed below, each by a piece of its code (no text in it) and with its
# reason; a place allowed that allows nothing any more fails too.
#
# cmake -DSOURCE_DIR=<project>/src -P BoxTexts.cmake

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

if(EXISTS ${SOURCE_DIR}/evaluation/objective/frm客观数据设置.cpp)
    allow("evaluation/objective/frm客观数据设置.cpp" "const QString text = Text4->toPlainText()"
        "the formula box's characters read at its cursor's positions, where a line break is one")
endif()
if(EXISTS ${SOURCE_DIR}/Allowed.cpp)
    allow("Allowed.cpp" "caret = box->toPlainText()" "the fixture's place allowed")
endif()

set(space "[ \t\r\n]*")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^platform/")

set(found "")
set(used "")
# report(<source> <spelling>): adds the line of the spelling's first place in
# the text not reported yet, and blanks that place (its lines kept).
function(report source spelling)
    spelling_place()
    shown_spelling()
    set(found "${found}${SOURCE_DIR}/${source}:${line}: ${shown}\n" PARENT_SCOPE)
    blank_spelling()
endfunction()

foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    make_listable(text)
    code_only(text)
    # The allowed places, found in the file as written, blanked in the code.
    list(LENGTH allowed_files count)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            list(GET allowed_files ${i} file)
            list(GET allowed_pieces ${i} piece)
            if(NOT file STREQUAL source)
                continue()
            endif()
            string(FIND "${text}" "${piece}" at)
            if(at LESS 0)
                continue()
            endif()
            list(APPEND used ${i})
            string(LENGTH "${piece}" length)
            string(SUBSTRING "${text}" 0 ${at} before)
            math(EXPR after "${at} + ${length}")
            string(SUBSTRING "${text}" ${after} -1 rest)
            string(REGEX REPLACE "[^\n]" " " blank "${piece}")
            set(text "${before}${blank}${rest}")
        endforeach()
    endif()
    string(REGEX MATCHALL "->${space}toPlainText${space}\\(|(->|\\.)${space}setMaxLength${space}\\(" spellings "${text}")
    foreach(spelling IN LISTS spellings)
        report(${source} "${spelling}")
    endforeach()
endforeach()

list(LENGTH allowed_files count)
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        if(NOT i IN_LIST used)
            list(GET allowed_files ${i} file)
            string(APPEND found "The allowed place ${file} allows nothing any more.\n")
        endif()
    endforeach()
endif()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The places above read a box's own text or cut what it shows to a length; read a multi-line "
        "box's text through platform::storedText or sameAsStored, and limit typing with platform::limitTyping.")
endif()
