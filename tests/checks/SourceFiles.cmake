# Every source file under the source folder is built or included: the check
# fails, naming the file, on
# - a source or header that is empty (or holds only blanks);
# - a source or header that no CMakeLists.txt names (in a target's sources)
#   and no file of the folder includes.
# The build files read are every CMakeLists.txt under the folder and those
# named in BUILD_FILES (the project's own, which names a few of the files by
# their path from the project's folder). Includes are read relative to the
# source folder and to the including file's folder.
#
# cmake -DSOURCE_DIR=<project>/src [-DBUILD_FILES=<project>/CMakeLists.txt] -P SourceFiles.cmake

cmake_minimum_required(VERSION 3.21)

set(extensions cpp h hpp cxx c cc)
set(patterns "")
foreach(extension IN LISTS extensions)
    list(APPEND patterns ${SOURCE_DIR}/*.${extension})
endforeach()
file(GLOB_RECURSE sources LIST_DIRECTORIES false ${patterns})

# The files the build files name, as absolute paths.
file(GLOB_RECURSE build_files LIST_DIRECTORIES false ${SOURCE_DIR}/CMakeLists.txt)
list(APPEND build_files ${BUILD_FILES})
set(named "")
foreach(build_file IN LISTS build_files)
    get_filename_component(folder ${build_file} DIRECTORY)
    file(READ ${build_file} text)
    # Comments do not build anything.
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "[^ \t\r\n()\"]+\\.(cpp|h|hpp|cxx|c|cc)" words "${text}")
    foreach(word IN LISTS words)
        get_filename_component(path ${word} ABSOLUTE BASE_DIR ${folder})
        list(APPEND named ${path})
    endforeach()
endforeach()

# The files the sources include, as absolute paths.
set(included "")
foreach(source IN LISTS sources)
    get_filename_component(folder ${source} DIRECTORY)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${include}")
        foreach(base IN ITEMS ${SOURCE_DIR} ${folder})
            get_filename_component(path ${header} ABSOLUTE BASE_DIR ${base})
            list(APPEND included ${path})
        endforeach()
    endforeach()
endforeach()

set(found "")
foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
    file(READ ${source} text)
    string(STRIP "${text}" stripped)
    if(stripped STREQUAL "")
        string(APPEND found "${SOURCE_DIR}/${shown}: empty\n")
    elseif(NOT source IN_LIST named AND NOT source IN_LIST included)
        string(APPEND found "${SOURCE_DIR}/${shown}: built by no target and included by no file\n")
    endif()
endforeach()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The files above are empty, or no target builds them and no file includes them: "
        "remove them, or name them in their folder's CMakeLists.txt.")
endif()
