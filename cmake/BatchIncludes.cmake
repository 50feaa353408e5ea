# What the test and benchmark batches share: the headers a source file
# includes, as its batch's unit names them at file scope.

# client_batch_includes(<root> <file> <variable>): adds to the list <variable>
# the headers <root>/<file> includes that it does not hold yet, each as <name>
# or "name", without what follows on its line (a comment). A quoted source or
# moc file is left out: the file includes it where it stands, inside the
# batch. A quoted header beside a file in a folder under <root> is named by
# its path from <root>, which the batch's unit has on its include path.
function(client_batch_includes root file variable)
    get_filename_component(folder ${file} DIRECTORY)
    file(STRINGS ${root}/${file} lines ENCODING UTF-8
        REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(includes "${${variable}}")
    foreach(include IN LISTS lines)
        # The name and its quotes or angle brackets, without what follows;
        # names may be Chinese, which a regular expression's character class
        # does not read.
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" include "${include}")
        string(SUBSTRING "${include}" 0 1 open)
        string(SUBSTRING "${include}" 1 -1 header)
        if(open STREQUAL "<")
            string(FIND "${header}" ">" end)
            string(SUBSTRING "${header}" 0 ${end} header)
            set(include "<${header}>")
        else()
            string(FIND "${header}" "\"" end)
            string(SUBSTRING "${header}" 0 ${end} header)
            if(header MATCHES "\\.(moc|cpp)$")
                continue()
            endif()
            if(folder AND EXISTS ${root}/${folder}/${header})
                set(header "${folder}/${header}")
            endif()
            set(include "\"${header}\"")
        endif()
        if(NOT include IN_LIST includes)
            list(APPEND includes "${include}")
        endif()
    endforeach()
    set(${variable} "${includes}" PARENT_SCOPE)
endfunction()
