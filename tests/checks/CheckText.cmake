# What the source checks share: a source's text made safe for CMake's lists,
# and the place of a spelling in it.

# make_listable(<variable>): CMake lists split on semicolons, except inside
# square brackets, so these become "," and "@"; lines and columns stay where
# they were in the file.
function(make_listable variable)
    string(REPLACE ";" "," value "${${variable}}")
    string(REPLACE "[" "@" value "${value}")
    string(REPLACE "]" "@" value "${value}")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# spelling_place(): in a check's report function, sets `at`, `before` and
# `line` to the first place of `spelling` in `text`.
macro(spelling_place)
    string(FIND "${text}" "${spelling}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks line)
    math(EXPR line "${line} + 1")
endmacro()

# shown_spelling(): sets `shown` to `spelling` as a report shows it: its
# blanks and line breaks folded into one blank, none inside brackets or
# around a member's arrow or dot.
macro(shown_spelling)
    string(REGEX REPLACE "[ \t\r\n]+" " " shown "${spelling}")
    string(REGEX REPLACE "\\( " "(" shown "${shown}")
    string(REGEX REPLACE " ([()])" "\\1" shown "${shown}")
    string(REGEX REPLACE " ?(->|\\.|::) ?" "\\1" shown "${shown}")
endmacro()

# blank_spelling(): after spelling_place(), blanks that place in the text of
# the report function's caller (its lines kept), so the next one is found.
macro(blank_spelling)
    string(REGEX REPLACE "[^\n]" " " blank "${spelling}")
    string(LENGTH "${spelling}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${text}" ${after} -1 rest)
    set(text "${before}${blank}${rest}" PARENT_SCOPE)
endmacro()

# widget_headers(<folder> <headers> <variable>): sets `variable` to those of
# `headers` (paths from `folder`) that declare a class or struct built on a
# widget: on one of the widget classes below, or on a class of ours that one
# of the headers declares so built, however deep. Only the first base of a
# declaration is read.
set(check_widget_bases
    "ChildWindow|QWidget|QDialog|QFrame|QMainWindow|QMdiArea|QScrollArea|QStackedWidget|QAbstractItemView|QTableView"
    "|QTreeView|QListView|QTreeWidget|QListWidget|QTableWidget|QLabel|QLineEdit|QPlainTextEdit|QTextEdit|QComboBox"
    "|QPushButton|QCalendarWidget|QGroupBox|QTabWidget|FlexGrid")
string(JOIN "" check_widget_bases ${check_widget_bases})
function(widget_headers folder headers variable)
    set(based "(class|struct)[^;{(]*:[ \t]*(public[ \t]+)?([A-Za-z_]+::)*")
    set(bases "${check_widget_bases}")
    set(found "")
    set(grown ON)
    while(grown)
        set(grown OFF)
        foreach(header IN LISTS headers)
            if(header IN_LIST found)
                continue()
            endif()
            file(STRINGS ${folder}/${header} declarations ENCODING UTF-8 REGEX "${based}(${bases})([^A-Za-z0-9_]|$)")
            if(NOT declarations)
                continue()
            endif()
            list(APPEND found "${header}")
            set(grown ON)
            # The classes it declares are widgets to build on in turn.
            foreach(declaration IN LISTS declarations)
                if(declaration MATCHES "(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)")
                    string(APPEND bases "|${CMAKE_MATCH_2}")
                endif()
            endforeach()
        endforeach()
    endwhile()
    set(${variable} "${found}" PARENT_SCOPE)
endfunction()

# code_only(<variable>): the source's code alone: its comments blanked and
# its texts and characters emptied ("" and ''), its lines kept, so that a
# spelling is looked for where it does something. A text that holds a
# comment's opening, or a comment that holds a quote, is read as C++ reads
# it: whichever opens first.
function(code_only variable)
    set(rest "${${variable}}")
    set(code "")
    set(token "//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|\"([^\"\\\\\n]|\\\\.)*\"|'([^'\\\\\n]|\\\\[^'\n]+)'")
    while(rest MATCHES "${token}")
        set(match "${CMAKE_MATCH_0}")
        string(FIND "${rest}" "${match}" at)
        string(SUBSTRING "${rest}" 0 ${at} before)
        string(LENGTH "${match}" length)
        math(EXPR after "${at} + ${length}")
        string(SUBSTRING "${rest}" ${after} -1 rest)
        if(match MATCHES "^/")
            string(REGEX REPLACE "[^\n]" " " match "${match}")
        elseif(match MATCHES "^\"")
            set(match "\"\"")
        else()
            set(match "''")
        endif()
        string(APPEND code "${before}${match}")
    endwhile()
    set(${variable} "${code}${rest}" PARENT_SCOPE)
endfunction()

# declared_bases(<declaration> <class variable> <bases variable>): of a
# class's declaration read up to its brace ("class A final : public B<C>,
# D {"), its name and the names of the classes it derives from, each
# without its namespace or template arguments.
function(declared_bases declaration class_variable bases_variable)
    # A name of any letters, ours in Chinese too.
    set(name "[^][ \t\r\n:;,{}()<>&*=\"'/.!?+|^%~#-]+")
    string(REGEX REPLACE "^(class|struct)[ \t\r\n]+(${name}).*" "\\2" class "${declaration}")
    string(REGEX REPLACE "^[^:]*:" "" bases "${declaration}")
    string(REGEX REPLACE "<[^<>]*>" "" bases "${bases}")
    string(REGEX REPLACE "(public|protected|private|virtual|[ \t\r\n{])" "" bases "${bases}")
    string(REPLACE "," ";" bases "${bases}")
    set(names "")
    foreach(base IN LISTS bases)
        string(REGEX REPLACE ".*::" "" base "${base}")
        if(base)
            list(APPEND names ${base})
        endif()
    endforeach()
    set(${class_variable} "${class}" PARENT_SCOPE)
    set(${bases_variable} "${names}" PARENT_SCOPE)
endfunction()

# read_path_allow_list(): reads ALLOWED, a file of pairs "<path>: <why>", into
# `allowed` (the paths); `found` starts with a line for each entry that gives
# no reason.
macro(read_path_allow_list)
    set(allowed "")
    set(found "")
    if(ALLOWED)
        file(STRINGS ${ALLOWED} entries ENCODING UTF-8 REGEX "^[^#]")
        foreach(entry IN LISTS entries)
            if(NOT entry MATCHES "^[^:]+: +[^ ]")
                string(APPEND found "${ALLOWED}: the entry \"${entry}\" gives no reason\n")
                continue()
            endif()
            string(REGEX REPLACE ": .*" "" path "${entry}")
            list(APPEND allowed ${path})
        endforeach()
    endif()
endmacro()

# report_unused_paths(): adds to `found` a line for each path of `allowed`
# that is not in `used`, so the list stays short.
macro(report_unused_paths)
    foreach(path IN LISTS allowed)
        if(NOT path IN_LIST used)
            string(APPEND found "${ALLOWED}: the entry \"${path}\" allows nothing any more\n")
        endif()
    endforeach()
endmacro()

# allow(<file> <piece> <reason>): a place a check lets by, named by its file
# (from the source folder) and a piece of its code, added to
# `allowed_files` and `allowed_pieces`; a place that gives no reason stops
# the check.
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
