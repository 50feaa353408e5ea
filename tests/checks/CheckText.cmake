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
