# The client library compiles its files in unity batches: the files of one
# batch share one translation unit, so two of them must not both define the
# same name at file scope. Which files share a batch moves whenever a file is
# added or removed, so no two library sources may: this check fails, with the
# file, the line and the other file, on a name that two .cpp files under the
# source folder both define at file scope in the same named namespace, or in
# none (an anonymous one left out of the name): in an anonymous namespace (a
# class, struct, union or enum, the enumerators of an enum that is not
# scoped, a using alias, a function, a variable or constant) or declared
# static; outside an anonymous namespace, a class, struct, union or enum (a
# member class defined out of its class, `struct Window::Row {`, is not one),
# the enumerators of such an enum that is not scoped, and a constant declared
# const or constexpr (a member's definition, `const int Window::keyCol = 3;`,
# is not one); and on a macro two of them define, whatever the namespace.
# Outside an anonymous namespace, a function not declared static, a variable
# declared neither static nor const, and a using alias are not looked at.
# Without it a shifted batch fails to compile in a file that has nothing to
# do with the change.
# Shared constants and helpers go into a header, or get names of their own.
#
# cmake -DSOURCE_DIR=<project>/src -P UnityNames.cmake

cmake_minimum_required(VERSION 3.21)

set(word "[A-Za-z_][A-Za-z0-9_]*")
set(space "[ \t\r\n]")

# name_of(<head> <terminator> <variable>): the name a declaration at
# namespace scope defines, or "" for none of interest.
function(name_of head terminator variable)
    set(name "")
    string(STRIP "${head}" head)
    string(REGEX REPLACE "^template${space}*<[^{]*>${space}*" "" head "${head}")
    # An alias declared with using: its name.
    if(head MATCHES "^using${space}+(${word})${space}*=")
        set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
        return()
    endif()
    if(head STREQUAL "" OR head MATCHES "^(using|typedef|friend|extern|namespace|static_assert|Q_)")
        set(${variable} "" PARENT_SCOPE)
        return()
    endif()
    if(head MATCHES "^(class|struct|union|enum)(${space}+(class|struct))?${space}+(${word})")
        # A definition, not a declaration alone.
        if(terminator STREQUAL "@@")
            set(name "${CMAKE_MATCH_4}")
        endif()
    elseif(head MATCHES "^[^(]*[^=!<>+*/%&|^-]=([^=]|$)")
        # A variable with its value.
        string(REGEX MATCH "(${word})${space}*=" name "${head}")
        set(name "${CMAKE_MATCH_1}")
    elseif(head MATCHES "(${word})${space}*\\((.*)\\)")
        # A function, told from its overloads by the types of its parameters
        # (a variable built from values in brackets reads the same way).
        set(name "${CMAKE_MATCH_1}")
        string(REGEX REPLACE "^.*${name}${space}*\\(" "" parameters "${head}")
        string(REGEX REPLACE "\\)[^)]*$" "" parameters "${parameters}")
        string(REPLACE "," ";" parameters "${parameters}")
        set(types "")
        foreach(parameter IN LISTS parameters)
            string(REGEX REPLACE "=.*$" "" parameter "${parameter}")
            string(STRIP "${parameter}" parameter)
            string(REGEX REPLACE "([^A-Za-z0-9_ \t\r\n])${space}*${word}$" "\\1" parameter "${parameter}")
            string(REGEX REPLACE "(${word})${space}+${word}$" "\\1" parameter "${parameter}")
            string(REGEX REPLACE "${space}+" " " parameter "${parameter}")
            string(REGEX REPLACE " ?([&*]+) ?" "\\1" parameter "${parameter}")
            list(APPEND types "${parameter}")
        endforeach()
        list(JOIN types ", " types)
        set(name "${name}(${types})")
    elseif(head MATCHES "(${word})${space}*$")
        set(name "${CMAKE_MATCH_1}")
    endif()
    if(name MATCHES "^(operator|const|constexpr|static|inline|return)(\\(|$)")
        set(name "")
    endif()
    set(${variable} "${name}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp)
list(SORT sources)

set(keys "")
foreach(source IN LISTS sources)
    file(READ ${SOURCE_DIR}/${source} text)
    # Comments, texts, characters and preprocessor lines carry no names;
    # list separators and brackets would split or join items.
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
    string(REGEX REPLACE "R\"js\\(([^)]|\\)[^j]|\\)j[^s]|\\)js[^\"])*\\)js\"" "\"\"" text "${text}")
    string(REGEX REPLACE "R\"\\(([^)]|\\)[^\"])*\\)\"" "\"\"" text "${text}")
    string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
    string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)*'" "''" text "${text}")
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    # Macros share the batch whatever the namespace: each is a name of its own.
    string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*define[ \t]+${word}" defines "${text}")
    set(macros "")
    foreach(define IN LISTS defines)
        string(REGEX REPLACE "^.*define[ \t]+" "" macro "${define}")
        list(APPEND macros "#define ${macro}")
    endforeach()
    string(REGEX REPLACE "(^|\n)[ \t]*#([^\n]*\\\\\n)*[^\n]*" "\\1" text "${text}")
    string(REPLACE ";" "#" text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE "`" "" text "${text}")
    string(REPLACE "$" "" text "${text}")
    string(REPLACE "@" "" text "${text}")
    # The enumerators of an enum that is not scoped are names of the scope the
    # enum stands in: each is set down there as a constant of its own.
    string(REGEX REPLACE "enum(${space}+(class|struct)${space})" "SCOPEDENUM_\\1" text "${text}")
    set(unscoped "enum${space}+(${word}${space}*)?(:${space}*${word}${space}*)?{([^{}]*)}")
    while(text MATCHES "${unscoped}")
        set(whole "${CMAKE_MATCH_0}")
        string(REPLACE "," ";" enumerators "${CMAKE_MATCH_3}")
        set(constants "")
        foreach(enumerator IN LISTS enumerators)
            string(STRIP "${enumerator}" enumerator)
            if(enumerator MATCHES "^(${word})")
                string(APPEND constants "ENUMERATOR_ ${CMAKE_MATCH_1}# ")
            endif()
        endforeach()
        string(REGEX REPLACE "^enum" "DONEENUM_" emptied "${whole}")
        string(REGEX REPLACE "{[^{}]*}$" "{}" emptied "${emptied}")
        string(REPLACE "${whole}" "${constants}${emptied}" text "${text}")
    endwhile()
    string(REPLACE "SCOPEDENUM_" "enum" text "${text}")
    string(REPLACE "DONEENUM_" "enum" text "${text}")
    # Namespaces open as `name$ (`$ for an anonymous one); every other block,
    # innermost first, becomes @@, so that what is left is namespace scope.
    string(REGEX REPLACE "(inline${space}+)?namespace${space}+(${word}(::${word})*)${space}*{" "`\\2$" text "${text}")
    string(REGEX REPLACE "namespace${space}*{" "`$" text "${text}")
    while(text MATCHES "{[^{}`]*}")
        string(REGEX REPLACE "{[^{}`]*}" "@@" text "${text}")
    endwhile()
    string(REGEX MATCHALL "[^#@`}]*(#|@@|`[^$]*\\$|})" tokens "${text}")

    set(stack "")   # the open namespaces, "-" for an anonymous one
    set(names "")
    foreach(token IN LISTS tokens)
        if(token MATCHES "`([^$]*)\\$$")
            set(opened "${CMAKE_MATCH_1}")
            if(opened STREQUAL "")
                set(opened "-")
            endif()
            list(APPEND stack "${opened}")
            continue()
        endif()
        if(token MATCHES "}$")
            if(stack)
                list(POP_BACK stack)
            endif()
            continue()
        endif()
        string(REGEX MATCH "(#|@@)$" terminator "${token}")
        string(REGEX REPLACE "(#|@@)$" "" head "${token}")
        string(STRIP "${head}" head)
        set(anonymous FALSE)
        if("-" IN_LIST stack)
            set(anonymous TRUE)
        endif()
        if(NOT anonymous AND NOT head MATCHES "^static${space}")
            # In a named namespace, or none, only a type's definition, an
            # enumerator and a constant (of internal linkage, as a static
            # one): two of them clash as much as in an anonymous one.
            string(REGEX REPLACE "^template${space}*<[^{]*>${space}*" "" type "${head}")
            set(constant OFF)
            if(head MATCHES "^((inline|constinit)${space}+)*(const|constexpr)${space}")
                set(constant ON)
            endif()
            if(NOT head MATCHES "^ENUMERATOR_" AND NOT constant
               AND NOT (terminator STREQUAL "@@" AND type MATCHES "^(class|struct|union|enum)${space}"))
                continue()
            endif()
            # A member class defined out of its class (`struct Window::Row`)
            # is the class's own.
            if(type MATCHES "^(class|struct|union|enum)(${space}+(class|struct))?${space}+${word}${space}*::")
                continue()
            endif()
        endif()
        string(REGEX REPLACE "^((static|inline|constexpr|const|constinit|thread_local)${space}+)+" "" bare "${head}")
        if(head MATCHES "^static${space}" AND bare MATCHES "^(class|struct|union|enum)${space}")
            continue()
        endif()
        name_of("${bare}" "${terminator}" name)
        if(name STREQUAL "")
            continue()
        endif()
        # A constant of a named namespace is a variable of its own, not a
        # function returning one nor a member defined out of its class.
        if(constant)
            if(name MATCHES "\\(")
                continue()
            endif()
            if(bare MATCHES "::${space}*${name}${space}*(=|$)")
                continue()
            endif()
        endif()
        set(path "${stack}")
        list(REMOVE_ITEM path "-")
        list(JOIN path "::" scope)
        list(APPEND names "${scope}::${name}")
    endforeach()
    list(APPEND names ${macros})
    list(REMOVE_DUPLICATES names)
    foreach(key IN LISTS names)
        get_property(known GLOBAL PROPERTY "unity_name ${key}" SET)
        if(NOT known)
            list(APPEND keys "${key}")
        endif()
        set_property(GLOBAL APPEND PROPERTY "unity_name ${key}" "${source}")
    endforeach()
endforeach()

# line_of(<source> <name> <variable>): the first line that names `name`.
function(line_of source name variable)
    file(STRINGS ${SOURCE_DIR}/${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)")
            set(${variable} ${number} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${variable} 1 PARENT_SCOPE)
endfunction()

set(found "")
foreach(key IN LISTS keys)
    get_property(files GLOBAL PROPERTY "unity_name ${key}")
    list(LENGTH files count)
    if(count LESS 2)
        continue()
    endif()
    string(REGEX REPLACE "\\(.*$" "" name "${key}")
    string(REGEX REPLACE "^.*::" "" name "${name}")
    string(REGEX REPLACE "^::" "" shown "${key}")
    foreach(source IN LISTS files)
        set(others "${files}")
        list(REMOVE_ITEM others "${source}")
        list(JOIN others ", " others)
        line_of(${source} ${name} line)
        string(APPEND found "${SOURCE_DIR}/${source}:${line}: ${shown} is defined at file scope here and in ${others}\n")
    endforeach()
endforeach()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "Two library files define the names above at file scope: once a unity batch holds both, it "
        "fails to compile. Give one a name of its own, or move what both share into a header.")
endif()
