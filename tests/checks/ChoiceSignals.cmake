# Windows learn what the user chose in a grid, list, tree, table or calendar
# only through the platform's choice helpers (FlexGrid::rowChosen and
# cellActivated, platform::onChosen and its kin). A connection outside the
# platform layer to a mouse-only or raw selection signal of an item view or
# calendar fails this check, with the file and line.
#
# cmake -DSOURCE_DIR=<project>/src -P ChoiceSignals.cmake

set(forbidden
    "::itemClicked" "::itemPressed" "::itemDoubleClicked" "::itemActivated" "::itemEntered"
    "::cellClicked" "::cellPressed" "::cellDoubleClicked" "::cellActivated\\(" "::cellEntered"
    "::currentRowChanged" "::currentItemChanged" "::currentCellChanged" "::itemSelectionChanged"
    "QCalendarWidget::clicked" "QCalendarWidget::activated" "QCalendarWidget::selectionChanged"
    "QItemSelectionModel::currentChanged" "QItemSelectionModel::currentRowChanged"
    "QItemSelectionModel::selectionChanged"
    "Q(Abstract)?ItemView::(clicked|pressed|doubleClicked|activated|entered)"
    "Q(List|Tree|Table)(Widget|View)::(clicked|pressed|doubleClicked|activated|entered)"
    "FlexGrid::clicked" "FlexGrid::currentCellChanged")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
set(found "")
foreach(source IN LISTS sources)
    if(source MATCHES "^platform/")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} lines ENCODING UTF-8)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        foreach(signal IN LISTS forbidden)
            if(line MATCHES "&[A-Za-z_:]*${signal}")
                string(STRIP "${line}" shown)
                string(APPEND found "src/${source}:${number}: ${shown}\n")
                break()
            endif()
        endforeach()
    endforeach()
endforeach()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The connections above use mouse-only or raw selection signals; use "
        "FlexGrid::rowChosen/cellActivated or the platform's onChosen/onOpened/onDateChosen helpers instead.")
endif()
