# What the user sees of a control is measured once, in platform/focus/SeenMeasure
# (its header says what "seen" means): the key rule, the panels, Tab, the
# windows and the tests' shared checks read it there, so that they cannot
# come to differ. This check fails, with the file and line, on a file of the
# client's sources, or of the tests' shared support (TESTS_DIR/support), that
# measures it on its own: one that asks Qt for what a widget shows of itself
# (visibleRegion()) or for what its children cover of it (childrenRegion()),
# from which what is drawn over a control would be worked out again. The
# measure's own files (platform/focus/SeenMeasure.h and .cpp) may; comments and
# texts are not looked at.
# ALLOWED names a file of pairs "<path>: <why>" (from SOURCE_DIR, or
# support/... from TESTS_DIR) whose files may; an entry without its reason,
# or one whose file does none of the above, fails.
#
# cmake -DSOURCE_DIR=<project>/src [-DTESTS_DIR=<project>/tests] [-DALLOWED=<file>] -P SeenMeasure.cmake

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

read_path_allow_list()

set(files "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(REMOVE_ITEM sources platform/focus/SeenMeasure.cpp platform/focus/SeenMeasure.h)
foreach(source IN LISTS sources)
    list(APPEND files "${source}|${SOURCE_DIR}")
endforeach()
if(TESTS_DIR)
    file(GLOB_RECURSE support RELATIVE ${TESTS_DIR} ${TESTS_DIR}/support/*.cpp ${TESTS_DIR}/support/*.h)
    foreach(source IN LISTS support)
        list(APPEND files "${source}|${TESTS_DIR}")
    endforeach()
endif()

set(measures "(^|[^A-Za-z0-9_])(visibleRegion|childrenRegion)[ \t\r\n]*\\(")

set(used "")
foreach(entry IN LISTS files)
    string(REGEX REPLACE "\\|.*$" "" source "${entry}")
    string(REGEX REPLACE "^[^|]*\\|" "" folder "${entry}")
    file(READ ${folder}/${source} text)
    make_listable(text)
    code_only(text)
    if(NOT text MATCHES "${measures}")
        continue()
    endif()
    if(source IN_LIST allowed)
        list(APPEND used ${source})
        continue()
    endif()
    # Each call at its name's line (one spread over lines too), shown with
    # that line.
    string(REPLACE "\n" ";" lines "${text}")
    while(text MATCHES "${measures}")
        set(spelling "${CMAKE_MATCH_0}")
        spelling_place()
        math(EXPR index "${line} - 1")
        list(GET lines ${index} shown)
        string(STRIP "${shown}" shown)
        string(APPEND found "${folder}/${source}:${line}: what the user sees measured on its own: ${shown}\n")
        # The call blanked, its lines kept, so that the next one is found.
        string(REGEX REPLACE "[^\n]" " " blank "${spelling}")
        string(LENGTH "${spelling}" length)
        math(EXPR after "${at} + ${length}")
        string(SUBSTRING "${text}" ${after} -1 rest)
        set(text "${before}${blank}${rest}")
    endwhile()
endforeach()

report_unused_paths()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "Read what the user sees from platform/focus/SeenMeasure.h (seenPart, drawnOver, seesWork, "
        "outOfSight, leftByItsParts, ...), the one measure the rules and the checks share; an exception goes into "
        "the allow-list with its reason.")
endif()
