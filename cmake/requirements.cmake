# Checks for the tools the build and its tests need, in every preset (the
# fuzz preset's tidy test among them). Each stops the configuration with a
# message that names what is missing and the package that brings it (for
# gcc's sanitizer run-times, which come with g++, the libraries libasan and
# libubsan), so a machine without a tool fails at once instead of building
# or testing less than it should. tests/install_prerequisites_test.sh
# checks that the installer's list holds every package named so.

# Appended to every message that names a missing package: the script that
# installs them all.
set(CONSOLE_INSTALL_HINT " Or run tools/install_prerequisites.sh, which installs every package the presets need.")

# The major version of clang-format that the tree is laid out with: another
# version lays some lines out differently and fails the format test.
set(CONSOLE_CLANG_FORMAT_MAJOR 14)

# Before project(): the generator's build program and the compilers the
# configuration names, which project() would otherwise report without
# naming a package.
macro(console_require_generator)
    if(CMAKE_GENERATOR MATCHES "Ninja" AND NOT CMAKE_MAKE_PROGRAM)
        find_program(CMAKE_MAKE_PROGRAM NAMES ninja ninja-build)
        if(NOT CMAKE_MAKE_PROGRAM)
            message(FATAL_ERROR "Ninja was not found: the presets build with it. Install the package ninja-build.${CONSOLE_INSTALL_HINT}")
        endif()
    endif()
    # The default and sanitize presets name no compiler. CMake takes those
    # that CC and CXX name, or else the first it finds of its own lists:
    # cc for C, and c++ for C++ (after CC, which Debian's compilers do not
    # install). On Debian cc and c++ lead to gcc and g++ only through the
    # system's alternatives; the package g++ brings them.
    if(NOT CMAKE_C_COMPILER AND NOT DEFINED ENV{CC})
        find_program(console_any_c NAMES cc gcc clang)
        if(NOT console_any_c)
            message(FATAL_ERROR "No C compiler was found. Install the package g++.${CONSOLE_INSTALL_HINT}")
        endif()
    endif()
    if(NOT CMAKE_CXX_COMPILER AND NOT DEFINED ENV{CXX})
        find_program(console_any_cxx NAMES c++ g++ clang++)
        if(NOT console_any_cxx)
            message(FATAL_ERROR "No C++ compiler was found. Install the package g++.${CONSOLE_INSTALL_HINT}")
        endif()
    endif()
    foreach(console_language C CXX)
        set(console_compiler "${CMAKE_${console_language}_COMPILER}")
        if(console_compiler AND NOT IS_ABSOLUTE "${console_compiler}")
            find_program(console_found_${console_language} NAMES ${console_compiler})
            if(NOT console_found_${console_language})
                message(FATAL_ERROR
                    "The compiler ${console_compiler} was not found. "
                    "Install the package clang for clang and clang++, or the package g++ for gcc and g++."
                    "${CONSOLE_INSTALL_HINT}")
            endif()
        endif()
    endforeach()
endmacro()

# After project(): the sanitizers' (and libFuzzer's) run-times, which a
# compiler can lack though it accepts the flags. kinds is a list for
# -fsanitize=, such as address,undefined.
function(console_require_sanitizers kinds)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS -fsanitize=${kinds})
    set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=${kinds})
    set(CMAKE_REQUIRED_QUIET ON)
    if(kinds MATCHES "fuzzer")
        set(source "#include <cstddef>\n#include <cstdint>\n"
                   "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    else()
        set(source "int main() { return 0; }\n")
    endif()
    string(REPLACE "," "_" name "${kinds}")
    check_cxx_source_compiles("${source}" CONSOLE_LINKS_${name})
    if(NOT CONSOLE_LINKS_${name})
        if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")
            set(package "the package libclang-rt-${major}-dev")
        else()
            set(package "the compiler's libasan and libubsan (with gcc)")
        endif()
        message(FATAL_ERROR
            "${CMAKE_CXX_COMPILER} cannot link a program with -fsanitize=${kinds}: "
            "its run-times are missing. Install ${package}.${CONSOLE_INSTALL_HINT}")
    endif()
endfunction()

# clang-format of the tree's major version. need says what needs it, to
# complete "clang-format was not found: ".
function(console_require_clang_format need)
    find_program(CLANG_FORMAT clang-format)
    if(NOT CLANG_FORMAT)
        message(FATAL_ERROR
            "clang-format was not found: ${need} clang-format ${CONSOLE_CLANG_FORMAT_MAJOR}. "
            "Install the package clang-format (clang-format-${CONSOLE_CLANG_FORMAT_MAJOR}).${CONSOLE_INSTALL_HINT}")
    endif()
    execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version)
    if(NOT version MATCHES "version ${CONSOLE_CLANG_FORMAT_MAJOR}\\.")
        string(REGEX REPLACE "\n.*" "" version "${version}")
        message(FATAL_ERROR
            "${CLANG_FORMAT} is '${version}': the tree is laid out with clang-format "
            "${CONSOLE_CLANG_FORMAT_MAJOR}, and another major version lays some lines out differently. "
            "Install clang-format-${CONSOLE_CLANG_FORMAT_MAJOR} as clang-format.")
    endif()
endfunction()

# clang-tidy and its parallel driver run-clang-tidy, for the tidy test.
function(console_require_clang_tidy)
    find_program(CLANG_TIDY clang-tidy)
    find_program(RUN_CLANG_TIDY run-clang-tidy)
    if(NOT CLANG_TIDY OR NOT RUN_CLANG_TIDY)
        message(FATAL_ERROR
            "clang-tidy or run-clang-tidy was not found: the tidy test of the fuzz build needs both. "
            "Install the package clang-tidy.${CONSOLE_INSTALL_HINT}")
    endif()
endfunction()

# GoogleTest. need says what needs it, to complete "GoogleTest was not
# found: ".
macro(console_require_googletest need)
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
        message(FATAL_ERROR
            "GoogleTest was not found: ${need}. Install the package libgtest-dev, "
            "or configure with -DBUILD_TESTING=OFF to build without the tests.${CONSOLE_INSTALL_HINT}")
    endif()
endmacro()
