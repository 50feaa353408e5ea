# Windows learn what the user chose in a grid, list, tree, table or calendar
# only through the platform's choice helpers (FlexGrid::rowChosen and
# cellActivated, platform::onChosen and its kin). Outside the platform layer
# this check fails, with the file and line, on
# - a connection to a mouse-only or raw selection signal of an item view, a
#   selection model or a calendar, however it is spelled: a member pointer
#   (spaces and line breaks inside it included, the view named through any
#   class of ours derived from it) or a SIGNAL() string;
# - code that reads which row or cell is under the mouse (indexAt, itemAt of
#   a position, rowAt, columnAt, the grid's mouseRow/mouseCol), as an event
#   filter on a view's viewport would.
#
# cmake -DSOURCE_DIR=<project>/src -P ChoiceSignals.cmake

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

# Signals only item views and selection models have: wrong on any class.
set(view_only_signals
    itemClicked itemPressed itemDoubleClicked itemActivated itemEntered
    cellClicked cellPressed cellDoubleClicked cellActivated cellEntered
    currentRowChanged currentColumnChanged currentItemChanged currentCellChanged itemSelectionChanged)
# Signals whose names buttons, combo boxes and tabs share: wrong on a view,
# a selection model or a calendar.
set(shared_signals
    clicked pressed doubleClicked activated entered
    selectionChanged currentChanged currentTextChanged)
# The views, selection models and calendars; a class derived from one of them
# in the sources counts as one.
set(view_classes
    QAbstractItemView QListView QTreeView QTableView QColumnView QHeaderView QUndoView
    QListWidget QTreeWidget QTableWidget QCalendarWidget QItemSelectionModel FlexGrid)
# The grid's own signals that are the choice helpers: allowed on it and on a
# class derived from it.
set(grid_signals rowChosen cellActivated doubleClicked)

set(space "[ \t\r\n]*")
set(word "[A-Za-z_][A-Za-z0-9_]*")
# A class name may be Chinese: any run of characters that cannot end a name.
set(name "[^][ \t\r\n:;,{}()<>&*=\"'/.!?+|^%~#-]+")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^platform/")

# CMake lists split on semicolons, except inside square brackets: the text
# is read with semicolons made commas and square brackets made at signs.
function(read_source source variable)
    file(READ ${SOURCE_DIR}/${source} text)
    make_listable(text)
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The base classes each class of the sources names (all files, the platform
# layer's included).
file(GLOB_RECURSE all_sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
set(known_classes "")
foreach(source IN LISTS all_sources)
    read_source(${source} text)
    string(REGEX MATCHALL "(class|struct)[ \t\r\n]+${name}[ \t\r\n]*(final[ \t\r\n]*)?:[^:][^{]*\\{" declarations "${text}")
    foreach(declaration IN LISTS declarations)
        declared_bases("${declaration}" class bases)
        foreach(base IN LISTS bases)
            set_property(GLOBAL APPEND PROPERTY bases_of_${class} ${base})
        endforeach()
        list(APPEND known_classes ${class})
    endforeach()
endforeach()

# ancestors(<class> <variable>): the class and every class it derives from.
function(ancestors class variable)
    set(result ${class})
    set(queue ${class})
    while(queue)
        list(POP_FRONT queue current)
        get_property(bases GLOBAL PROPERTY bases_of_${current})
        foreach(base IN LISTS bases)
            if(NOT base IN_LIST result)
                list(APPEND result ${base})
                list(APPEND queue ${base})
            endif()
        endforeach()
    endwhile()
    set(${variable} ${result} PARENT_SCOPE)
endfunction()

# is_view(<class> <variable>): whether the class is a view, selection model
# or calendar; <variable>_grid whether it is the grid or derives from it.
function(is_view class variable)
    get_property(known GLOBAL PROPERTY view_${class} SET)
    if(known)
        get_property(view GLOBAL PROPERTY view_${class})
        get_property(grid GLOBAL PROPERTY grid_${class})
        set(${variable} ${view} PARENT_SCOPE)
        set(${variable}_grid ${grid} PARENT_SCOPE)
        return()
    endif()
    ancestors(${class} chain)
    set(view FALSE)
    foreach(ancestor IN LISTS chain)
        if(ancestor IN_LIST view_classes)
            set(view TRUE)
        endif()
    endforeach()
    set(grid FALSE)
    if("FlexGrid" IN_LIST chain)
        set(grid TRUE)
    endif()
    set_property(GLOBAL PROPERTY view_${class} ${view})
    set_property(GLOBAL PROPERTY grid_${class} ${grid})
    set(${variable} ${view} PARENT_SCOPE)
    set(${variable}_grid ${grid} PARENT_SCOPE)
endfunction()

set(found "")
# report(<source> <spelling>): adds the line of the spelling's first place
# in the text not reported yet, and blanks that place (its lines kept) so
# that the next one is found.
function(report source spelling)
    spelling_place()
    string(REGEX REPLACE "[ \t\r\n]+" " " shown "${spelling}")
    set(found "${found}${SOURCE_DIR}/${source}:${line}: ${shown}\n" PARENT_SCOPE)
    blank_spelling()
endfunction()

foreach(source IN LISTS sources)
    read_source(${source} text)

    # Member pointers to signals: &Class::signal, &ns::Class::signal, with
    # any spaces or line breaks around the parts.
    string(REGEX MATCHALL "&${space}(${name}${space}::${space})+${word}" pointers "${text}")
    foreach(pointer IN LISTS pointers)
        string(REGEX REPLACE "[& \t\r\n]" "" parts "${pointer}")
        string(REPLACE "::" ";" parts "${parts}")
        list(POP_BACK parts signal)
        list(POP_BACK parts class)
        set(wrong FALSE)
        is_view(${class} view)
        if(signal IN_LIST view_only_signals)
            set(wrong TRUE)
        elseif(view AND signal IN_LIST shared_signals)
            set(wrong TRUE)
        endif()
        if(view_grid AND signal IN_LIST grid_signals)
            set(wrong FALSE)
        endif()
        if(wrong)
            report(${source} "${pointer}")
        endif()
    endforeach()

    # String connections: SIGNAL(name(arguments)).
    string(REGEX MATCHALL "SIGNAL${space}\\(${space}${word}${space}\\([^()]*\\)" strings "${text}")
    foreach(spelling IN LISTS strings)
        string(REGEX REPLACE "SIGNAL${space}\\(${space}(${word}).*" "\\1" signal "${spelling}")
        string(REGEX REPLACE "^[^(]*\\([^(]*\\(" "" arguments "${spelling}")
        set(wrong FALSE)
        if(signal IN_LIST view_only_signals OR signal STREQUAL "currentTextChanged")
            set(wrong TRUE)
        elseif(signal IN_LIST shared_signals
               AND arguments MATCHES "QModelIndex|QDate|QItemSelection|Q(List|Tree|Table)WidgetItem")
            set(wrong TRUE)
        elseif(signal STREQUAL "selectionChanged" AND arguments MATCHES "^[ \t\r\n]*\\)$")
            set(wrong TRUE)
        endif()
        if(wrong)
            report(${source} "${spelling}")
        endif()
    endforeach()

    # The row or cell under the mouse. A call, not a declaration: after ->,
    # a dot, an operator, an opening bracket or return; after Class:: only
    # when the class is a view (another namespace's function of that name is
    # no view's).
    string(REGEX MATCHALL "(->|[.(=,!{&|?]|return|${word}${space}::)${space}(indexAt|logicalIndexAt|rowAt|columnAt|mouseRow|mouseCol|itemAt)${space}\\([^()]*(\\([^()]*\\)[^()]*)*\\)"
        calls "${text}")
    foreach(call IN LISTS calls)
        set(qualifier "")
        if(call MATCHES "^(${word})${space}::" AND NOT CMAKE_MATCH_1 STREQUAL "return")
            set(qualifier ${CMAKE_MATCH_1})
        endif()
        string(REGEX REPLACE "^(->|[.(=,!{&|?]|return|${word}${space}::)${space}(${word}).*" "\\2" function "${call}")
        set(wrong TRUE)
        if(qualifier)
            is_view(${qualifier} view)
            if(NOT view)
                set(wrong FALSE)
            endif()
        endif()
        # A layout's itemAt takes an index; a view's takes a position.
        if(function STREQUAL "itemAt" AND NOT call MATCHES "[Pp]os|QPoint|[( ,]x[ ,)]")
            set(wrong FALSE)
        endif()
        if(wrong)
            report(${source} "${call}")
        endif()
    endforeach()
endforeach()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The places above connect to mouse-only or raw selection signals or read the row under "
        "the mouse; use FlexGrid::rowChosen/cellActivated or the platform's onChosen/onOpened/onDateChosen "
        "helpers instead.")
endif()
