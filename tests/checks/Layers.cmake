# Every #include "..." of our own names a file of a layer the including file
# may reach: a layer includes only itself and those below it. The layers and
# what each may include, as README.md lists them:
# - platform/ includes platform/ alone, and inside it each folder of a job
#   the lower folders the second table gives it, the application object at
#   its top (Application) knowing them all;
# - shell/ includes platform/ and the GBK table of rtfhtml/
#   (rtfhtml/GbkCharTable.h) that the main window builds at start-up;
# - common/ includes platform/ and shell/;
# - each area includes platform/ and itself, and of shell/, common/ and the
#   areas it builds on those the table below gives it, never an area that
#   builds on it;
# - the files at the top of the source folder (WindowCatalog) know every
#   layer, and no layer includes them.
# The check fails, with the file and line, on an include that reaches a layer
# the file may not, or a file at the top of the source folder; on an include
# of ours that climbs a folder (`"../x.h"`, `"platform/../claims/x.h"`) or
# goes through its own (`"./x.h"`, `"claims/./x.h"`), or that names one of
# our folders in angle brackets (`<claims/x.h>`), which would pass by the
# layers; and on a service (a file with Service in its name) that includes a
# window, a panel or any other widget of ours (frm..., Frm..., a header with
# Panel or Window in its name, or one that declares a class built on a
# widget, see widget_headers in CheckText.cmake): a service is called by
# windows, never the other way round. An include of no folder of ours (a Qt
# header, a generated one) is not looked at.
# The table holds no more than is used: for each layer that has a file here,
# the check also fails, with the table's line, on a layer or file the table
# lets it include that none of its includes names.
# Inside the platform and an area whose files are kept in folders by job, the
# second table gives each folder the folders of its layer it may include,
# lower ones only, so that no folder includes one that includes it; the files
# at the top (the platform's application object, an area's registerWindows)
# know every folder. The check fails on an
# include of a folder the table does not give the including one, on a
# folder of such an area the table does not name, and, as above, on a
# folder the table gives that none of the includes names.
# A folder of an area that has no table of folders fails too (an area that
# keeps files in folders lists them all), and so does a folder's include of a
# file at the top of its area that includes one of the area's folders, itself
# or through another top file (the area's registerWindows, which knows every
# folder): a folder builds on its area's top only where that top builds on no
# folder. A header and its source count as one file there: a header that
# includes no folder is such a top file when its source includes one.
# Inside a folder the third table names, its files have an order too, from
# the lowest up, a header and its source one file: a file includes only the
# files of its folder that stand below it, so that no file includes one that
# includes it, and the check fails on an include of a file of the folder that
# stands above the including one or at its own place, and on a file of the
# folder the order does not name.
# An include that names an empty folder ("claims//x.h") fails, as it would
# pass the folder rules by.
# The tables themselves hold no circle: a layer or folder that a table lets
# include another which, through the table, may include it again fails with
# the table's line.
#
# cmake -DSOURCE_DIR=<project>/src [-DTABLES=<file>] -P Layers.cmake
# TABLES names a file that sets `reaches` and `folder_reaches` in place of the
# tables below (the check's own samples of a table with a circle); the order
# of files below holds there too unless it sets `file_orders`.

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/CheckText.cmake)

# layer:the layers besides itself it may include. A single file may be named
# in place of a whole layer.
set(reaches
    "platform:"
    "shell:platform rtfhtml/GbkCharTable.h"
    "common:platform shell"
    "rtfhtml:platform"
    "print:platform shell"
    "documents:platform shell common rtfhtml print"
    "signoff:platform shell common print"
    "claims:platform shell common documents"
    "approvals:platform shell print documents"
    "contracts:platform shell common print claims"
    "evaluation:platform shell common print"
    "files:platform shell"
    "worklog:platform shell common"
    "attendance:platform shell common"
    "feestats:platform shell print")

# area/folder:the folders of the same area besides itself it may include,
# for the platform and the areas kept in folders by job (README.md, the
# platform's folders and the folders of an area).
set(folder_reaches
    "platform/grid:core focus controls"
    "platform/desktop:core focus"
    "platform/focus:controls"
    "platform/bodies:core controls printing"
    "platform/controls:core db"
    "platform/printing:core"
    "platform/db:core"
    "platform/core:"
    "documents/desk:folders viewer drafting records shared"
    "documents/folders:records shared"
    "documents/viewer:drafting records shared"
    "documents/drafting:records routes shared"
    "documents/records:routes shared"
    "documents/routes:"
    "documents/phrases:"
    "documents/shared:"
    "claims/inquiry:approval attachments accounts shared"
    "claims/allocation:entry attachments accounts shared"
    "claims/entry:vouchers attachments accounts shared"
    "claims/vouchers:approval attachments"
    "claims/approval:attachments shared"
    "claims/attachments:"
    "claims/accounts:"
    "claims/shared:"
    "evaluation/entry:run"
    "evaluation/run:"
    "evaluation/scorers:setup"
    "evaluation/setup:"
    "evaluation/objective:"
    "evaluation/results:"
    "approvals/budget:"
    "approvals/minorworks:"
    "approvals/payroll:"
    "signoff/typed:")

# folder:its files from the lowest up, each named without its ending (a
# header and its source are one file). The focus rules: the application
# rules' list, a click's focus and the actions that leave a window under
# all; which panels stand over a window's controls, under the measure of
# what the user sees; typed text kept in sight, then the focus rule
# (FocusInSight), which the panels tell what they cover; the choice in
# views; the windows' base at the top.
set(file_orders
    "platform/focus:ApplicationRules OptionGroups ButtonKeys ClickedFocus LeavingActions StandingPanels SeenMeasure TypingInSight FocusInSight CoveringPanel ItemChoice ChildWindow")

set(table_file ${CMAKE_CURRENT_LIST_FILE})
if(TABLES)
    include(${TABLES})
    set(table_file ${TABLES})
endif()
file(READ ${table_file} table)
make_listable(table)
string(REPLACE "\n" ";" table "${table}")

# The line of the table that holds `entry`, counted from 1.
function(table_line entry out)
    list(FIND table "    \"${entry}\"" line)
    if(line EQUAL -1)
        list(FIND table "    \"${entry}\")" line)
    endif()
    math(EXPR line "${line} + 1")
    set(${out} ${line} PARENT_SCOPE)
endfunction()

# A circle in a table: `entries` are "<name>:<names it may include>"; with
# `layers` a name may stand for a file of its layer ("rtfhtml/x.h"), else the
# names are folders of the entry's area. Each name an entry may include is
# followed through the table until nothing new comes or the entry comes back.
function(table_circles entries layers out)
    set(names "")
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE ":.*" "" name "${entry}")
        list(APPEND names ${name})
    endforeach()
    set(circles "")
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE ":.*" "" start "${entry}")
        string(REGEX REPLACE "/.*" "" area "${start}")
        string(REGEX REPLACE "^[^:]*:" "" next "${entry}")
        string(REPLACE " " ";" next "${next}")
        foreach(first IN LISTS next)
            set(reached "")
            set(queue ${first})
            while(queue)
                list(POP_FRONT queue name)
                if(layers)
                    string(REGEX REPLACE "/.*" "" name "${name}")
                else()
                    set(name "${area}/${name}")
                endif()
                if(name IN_LIST reached)
                    continue()
                endif()
                list(APPEND reached ${name})
                if(name STREQUAL start)
                    table_line("${entry}" line)
                    string(APPEND circles "${table_file}:${line}: the table lets ${start}/ include ${first}, which through the table may include ${start}/ again\n")
                    break()
                endif()
                list(FIND names "${name}" at)
                if(NOT at EQUAL -1)
                    list(GET entries ${at} further)
                    string(REGEX REPLACE "^[^:]*:" "" further "${further}")
                    string(REPLACE " " ";" further "${further}")
                    list(APPEND queue ${further})
                endif()
            endwhile()
        endforeach()
    endforeach()
    set(${out} "${circles}" PARENT_SCOPE)
endfunction()

set(found "")
table_circles("${reaches}" ON circles)
string(APPEND found "${circles}")
table_circles("${folder_reaches}" OFF circles)
string(APPEND found "${circles}")

set(folder_areas "")
set(folders "")
foreach(entry IN LISTS folder_reaches)
    string(REGEX REPLACE ":.*" "" folder "${entry}")
    string(REGEX REPLACE "/.*" "" area "${folder}")
    list(APPEND folders ${folder})
    list(APPEND folder_areas ${area})
endforeach()
list(REMOVE_DUPLICATES folder_areas)

# The folders whose files have an order, and "<folder> order" the files of
# each from the lowest up; a file named twice fails at the table's line.
set(ordered_folders "")
foreach(entry IN LISTS file_orders)
    string(REGEX REPLACE ":.*" "" folder "${entry}")
    string(REGEX REPLACE "^[^:]*:" "" order "${entry}")
    string(REPLACE " " ";" order "${order}")
    set(once ${order})
    list(REMOVE_DUPLICATES once)
    if(NOT once STREQUAL order)
        table_line("${entry}" line)
        string(APPEND found "${table_file}:${line}: the order of ${folder}/'s files names a file twice\n")
    endif()
    list(APPEND ordered_folders ${folder})
    set("${folder} order" ${order})
endforeach()

set(layers "")
foreach(entry IN LISTS reaches)
    string(REGEX REPLACE ":.*" "" layer "${entry}")
    list(APPEND layers ${layer})
endforeach()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
file(GLOB tops RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)

# The headers of a widget of ours, which no service includes.
set(headers "${sources}")
list(FILTER headers INCLUDE REGEX "\\.h$")
widget_headers(${SOURCE_DIR} "${headers}" widgets)

# The files at the top of an area kept in folders that include one of its
# folders, themselves or through another such top file. A header and its
# source are one unit: a header that includes no folder while its source
# does stands for what its source includes, and so does the source for its
# header.
set(area_tops "")
set(top_units "")
set(folder_units "")
foreach(source IN LISTS sources)
    if(source MATCHES "^([^/]+)/[^/]+$" AND CMAKE_MATCH_1 IN_LIST folder_areas)
        list(APPEND area_tops ${source})
        set(area "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "\\.[^./]*$" "" unit "${source}")
        list(APPEND top_units ${unit})
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            if(line MATCHES "\"([^\"]+)\"")
                set(included "${CMAKE_MATCH_1}")
                if(included MATCHES "^${area}/+[^/]+/")
                    list(APPEND folder_units ${unit})
                elseif(included MATCHES "^${area}/[^/]+$")
                    string(REGEX REPLACE "\\.[^./]*$" "" included_unit "${included}")
                    if(NOT included_unit STREQUAL unit)
                        list(APPEND "${unit} includes" ${included_unit})
                    endif()
                endif()
            endif()
        endforeach()
    endif()
endforeach()
list(REMOVE_DUPLICATES top_units)
set(grown ON)
while(grown)
    set(grown OFF)
    foreach(top IN LISTS top_units)
        if(top IN_LIST folder_units)
            continue()
        endif()
        foreach(included IN LISTS "${top} includes")
            if(included IN_LIST folder_units)
                list(APPEND folder_units ${top})
                set(grown ON)
                break()
            endif()
        endforeach()
    endforeach()
endwhile()
set(folder_tops "")
foreach(top IN LISTS area_tops)
    string(REGEX REPLACE "\\.[^./]*$" "" unit "${top}")
    if(unit IN_LIST folder_units)
        list(APPEND folder_tops ${top})
    endif()
endforeach()

# What each layer with a file here includes of what the table lets it:
# "<layer> used" holds the layers and files named.
set(present "")
set(present_folders "")

foreach(source IN LISTS sources)
    if(NOT source MATCHES "/")
        continue()   # the top knows every layer
    endif()
    string(REGEX REPLACE "/.*" "" layer "${source}")
    list(FIND layers "${layer}" at)
    if(at EQUAL -1)
        string(APPEND found "${SOURCE_DIR}/${source}:1: the folder ${layer}/ is no layer of README.md's list\n")
        continue()
    endif()
    list(GET reaches ${at} entry)
    list(APPEND present ${layer})
    string(REGEX REPLACE "^[^:]*:" "" allowed "${entry}")
    string(REPLACE " " ";" allowed "${allowed}")
    list(APPEND allowed ${layer})
    # The folder of an area kept in folders, and the folders it may include.
    set(folder "")
    if(NOT layer IN_LIST folder_areas AND source MATCHES "^[^/]+/([^/]+)/")
        string(APPEND found "${SOURCE_DIR}/${source}:1: the folder ${layer}/${CMAKE_MATCH_1}/ is in no table of folders: an area that keeps files in folders lists them in the table of its folders\n")
    endif()
    if(layer IN_LIST folder_areas AND source MATCHES "^[^/]+/([^/]+)/")
        set(folder "${layer}/${CMAKE_MATCH_1}")
        list(FIND folders "${folder}" folder_at)
        if(folder_at EQUAL -1)
            string(APPEND found "${SOURCE_DIR}/${source}:1: the folder ${folder}/ is no folder of the table of ${layer}/'s folders\n")
            set(folder "")
        else()
            list(APPEND present_folders ${folder})
            list(GET folder_reaches ${folder_at} folder_entry)
            string(REGEX REPLACE "^[^:]*:" "" folder_allowed "${folder_entry}")
            string(REPLACE " " ";" folder_allowed "${folder_allowed}")
        endif()
    endif()

    # Its place in the order of its folder's files, where the folder has one.
    get_filename_component(directory "${source}" DIRECTORY)
    set(place -1)
    if(directory IN_LIST ordered_folders)
        get_filename_component(unit "${source}" NAME_WE)
        list(FIND "${directory} order" "${unit}" place)
        if(place EQUAL -1)
            string(APPEND found "${SOURCE_DIR}/${source}:1: ${unit} stands nowhere in the order of ${directory}/'s files (file_orders)\n")
        endif()
    endif()

    # One list item a line, so that the numbers are the file's.
    file(READ ${SOURCE_DIR}/${source} text)
    make_listable(text)
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    get_filename_component(name "${source}" NAME)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>/]+)/")
            if(CMAKE_MATCH_1 IN_LIST layers)
                string(APPEND found "${SOURCE_DIR}/${source}:${number}: includes a file of ours in angle brackets\n")
            endif()
            continue()
        endif()
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
            continue()
        endif()
        set(included "${CMAKE_MATCH_1}")
        if(included MATCHES "//")
            string(APPEND found "${SOURCE_DIR}/${source}:${number}: includes ${included}, whose path names an empty folder\n")
            continue()
        endif()
        if(included MATCHES "(^|/)\\.\\.(/|$)")
            string(APPEND found "${SOURCE_DIR}/${source}:${number}: includes ${included}, which climbs a folder\n")
            continue()
        endif()
        if(included MATCHES "(^|/)\\.(/|$)")
            string(APPEND found "${SOURCE_DIR}/${source}:${number}: includes ${included}, which goes through ./ instead of its path from the source folder\n")
            continue()
        endif()
        get_filename_component(included_name "${included}" NAME)
        if(name MATCHES "Service" AND (included_name MATCHES "^(frm|Frm)|Panel|Window" OR included IN_LIST widgets))
            string(APPEND found "${SOURCE_DIR}/${source}:${number}: a service includes the window, panel or widget ${included}\n")
            continue()
        endif()
        if(included IN_LIST tops)
            string(APPEND found "${SOURCE_DIR}/${source}:${number}: includes ${included}, which only the top of the sources may\n")
            continue()
        endif()
        if(folder AND included IN_LIST folder_tops AND included MATCHES "^${layer}/")
            string(APPEND found "${SOURCE_DIR}/${source}:${number}: ${folder}/ includes ${included}, at the top of ${layer}/, which includes the folders of ${layer}/\n")
            continue()
        endif()
        if(NOT included MATCHES "/")
            continue()
        endif()
        get_filename_component(included_directory "${included}" DIRECTORY)
        if(NOT place EQUAL -1 AND included_directory STREQUAL directory)
            get_filename_component(included_unit "${included}" NAME_WE)
            list(FIND "${directory} order" "${included_unit}" included_place)
            if(NOT included_unit STREQUAL unit AND NOT included_place LESS place)
                string(APPEND found "${SOURCE_DIR}/${source}:${number}: ${unit} includes ${included}, which does not stand below it in the order of ${directory}/'s files\n")
                continue()
            endif()
        endif()
        string(REGEX REPLACE "/.*" "" target "${included}")
        if(NOT target IN_LIST layers)
            continue()
        endif()
        if(folder AND target STREQUAL layer AND included MATCHES "^[^/]+/([^/]+)/")
            set(included_folder "${CMAKE_MATCH_1}")
            if(NOT "${layer}/${included_folder}" STREQUAL folder)
                if(included_folder IN_LIST folder_allowed)
                    set_property(GLOBAL APPEND PROPERTY "${folder} used" "${included_folder}")
                else()
                    string(APPEND found "${SOURCE_DIR}/${source}:${number}: ${folder}/ includes ${included}, of ${layer}/${included_folder}/, which it may not reach inside ${layer}/\n")
                endif()
            endif()
        endif()
        if(target IN_LIST allowed)
            set_property(GLOBAL APPEND PROPERTY "${layer} used" "${target}")
        elseif(included IN_LIST allowed)
            set_property(GLOBAL APPEND PROPERTY "${layer} used" "${included}")
        else()
            string(APPEND found "${SOURCE_DIR}/${source}:${number}: ${layer}/ includes ${included}, of ${target}/, which it may not reach\n")
        endif()
    endforeach()
endforeach()

# Each layer or file the table lets a layer here include, some include of
# the layer names.
list(REMOVE_DUPLICATES present)
foreach(layer IN LISTS present)
    list(FIND layers "${layer}" at)
    list(GET reaches ${at} entry)
    string(REGEX REPLACE "^[^:]*:" "" reached "${entry}")
    string(REPLACE " " ";" reached "${reached}")
    get_property(used GLOBAL PROPERTY "${layer} used")
    table_line("${entry}" line)
    foreach(reach IN LISTS reached)
        if(NOT reach IN_LIST used)
            set(shown "${reach}")
            if(NOT reach MATCHES "/")
                set(shown "${reach}/")
            endif()
            string(APPEND found "${table_file}:${line}: ${layer}/ may include ${shown}, which no include of ${layer}/ names\n")
        endif()
    endforeach()
endforeach()

# Each folder the second table lets a folder here include, some include of
# the folder names.
list(REMOVE_DUPLICATES present_folders)
foreach(folder IN LISTS present_folders)
    list(FIND folders "${folder}" at)
    list(GET folder_reaches ${at} entry)
    string(REGEX REPLACE "^[^:]*:" "" reached "${entry}")
    string(REPLACE " " ";" reached "${reached}")
    get_property(used GLOBAL PROPERTY "${folder} used")
    table_line("${entry}" line)
    string(REGEX REPLACE "/.*" "" area "${folder}")
    foreach(reach IN LISTS reached)
        if(NOT reach IN_LIST used)
            string(APPEND found "${table_file}:${line}: ${folder}/ may include ${area}/${reach}/, which no include of ${folder}/ names\n")
        endif()
    endforeach()
endforeach()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The includes above reach a layer or a folder of their area their file may not, or a "
        "file of their folder that stands above them in the folder's order (README.md, Layers and what each may "
        "include); move what both need into the lower layer, folder or file, or pass it in from above. A layer "
        "or folder a table lets another include that none of its includes names comes off the table; a new file "
        "of a folder whose files have an order takes its place in that order.")
endif()
