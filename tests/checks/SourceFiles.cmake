# Every source file under the checked folders is built or included: the check
# fails, naming the file, on
# - a source or header that is empty (or holds only blanks);
# - a source or header that no build file names (in a target's sources, a
#   test added with client_add_test(<area> <file>), a benchmark added with
#   client_add_bench(<name>) for <name>.cpp) and no file of the folders
#   includes.
# The build files read are every CMakeLists.txt and *.cmake under the folders
# and those named in BUILD_FILES (the project's own, which names a few of the
# files by their path from the project's folder). A name is read relative to
# the folder of the build file that gives it. Includes are read relative to
# each folder of INCLUDE_DIRS (the checked folders when none are given) and
# to the including file's folder. Folders under FIXTURE_DIRS hold files that
# the checks read as data: they are neither checked nor read.
#
# cmake -DSOURCE_DIRS=<project>/src;<project>/tests [-DINCLUDE_DIRS=...] [-DFIXTURE_DIRS=...]
#       [-DBUILD_FILES=<project>/CMakeLists.txt] -P SourceFiles.cmake
# (SOURCE_DIR=<folder> checks one folder.)

cmake_minimum_required(VERSION 3.21)

if(NOT SOURCE_DIRS)
    set(SOURCE_DIRS ${SOURCE_DIR})
endif()
if(NOT INCLUDE_DIRS)
    set(INCLUDE_DIRS ${SOURCE_DIRS})
endif()

# Whether a path lies in one of the fixture folders.
function(in_fixture path result)
    set(${result} FALSE PARENT_SCOPE)
    foreach(fixture IN LISTS FIXTURE_DIRS)
        string(FIND "${path}" "${fixture}/" at)
        if(at EQUAL 0)
            set(${result} TRUE PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

set(extensions cpp h hpp cxx c cc)
set(sources "")
set(build_files ${BUILD_FILES})
foreach(dir IN LISTS SOURCE_DIRS)
    set(patterns "")
    foreach(extension IN LISTS extensions)
        list(APPEND patterns ${dir}/*.${extension})
    endforeach()
    file(GLOB_RECURSE found_sources LIST_DIRECTORIES false ${patterns})
    file(GLOB_RECURSE found_builds LIST_DIRECTORIES false ${dir}/CMakeLists.txt ${dir}/*.cmake)
    foreach(path IN LISTS found_sources)
        in_fixture(${path} fixture)
        if(NOT fixture)
            list(APPEND sources ${path})
        endif()
    endforeach()
    foreach(path IN LISTS found_builds)
        in_fixture(${path} fixture)
        if(NOT fixture)
            list(APPEND build_files ${path})
        endif()
    endforeach()
endforeach()

# The files the build files name, as absolute paths.
set(named "")
foreach(build_file IN LISTS build_files)
    get_filename_component(folder ${build_file} DIRECTORY)
    file(READ ${build_file} text)
    # Comments do not build anything.
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    string(REGEX MATCHALL "[^ \t\r\n()\"]+\\.(cpp|h|hpp|cxx|c|cc)" words "${text}")
    # A benchmark is named without its extension.
    string(REGEX MATCHALL "client_add_bench\\([ \t]*[^ \t\r\n()]+" benches "${text}")
    foreach(bench IN LISTS benches)
        string(REGEX REPLACE "client_add_bench\\([ \t]*" "" bench "${bench}")
        list(APPEND words ${bench}.cpp)
    endforeach()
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
        foreach(base IN ITEMS ${INCLUDE_DIRS} ${folder})
            get_filename_component(path ${header} ABSOLUTE BASE_DIR ${base})
            list(APPEND included ${path})
        endforeach()
    endforeach()
endforeach()

set(found "")
foreach(source IN LISTS sources)
    file(READ ${source} text)
    string(STRIP "${text}" stripped)
    if(stripped STREQUAL "")
        string(APPEND found "${source}: empty\n")
    elseif(NOT source IN_LIST named AND NOT source IN_LIST included)
        string(APPEND found "${source}: built by no target and included by no file\n")
    endif()
endforeach()

if(found)
    message(NOTICE "${found}")
    message(FATAL_ERROR "The files above are empty, or no target builds them and no file includes them: "
        "remove them, or name them in their folder's CMakeLists.txt.")
endif()
