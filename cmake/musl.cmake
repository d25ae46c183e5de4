# The programs' C library: musl, linked statically. A program's run is
# almost all start-up, and musl's start-up is a few system calls where the
# system C library's probes the processor for a good part of a millisecond.
#
# Defines the interface target console_musl. A target that links it is
# compiled against musl's headers and, when it is an executable, linked as a
# non-position-independent static executable over musl's start files and
# libc.a, so its addresses are the same on every run. Only the targets that
# link it move to musl: GoogleTest and the test harness stay on the system
# C library, whose headers and libgtest they are built for.
#
# Every path comes from the compiler in use and from where the musl package
# put its files, found at configure time.

# Runs the C++ compiler with the arguments and puts its first output line
# into out.
function(console_ask_compiler out)
    execute_process(
        COMMAND ${CMAKE_CXX_COMPILER} ${ARGN}
        OUTPUT_VARIABLE answer
        OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} ${ARGN} failed")
    endif()
    set(${out} "${answer}" PARENT_SCOPE)
endfunction()

# A file of the compiler's own (start files, libgcc), or a fatal error.
function(console_compiler_file out name)
    console_ask_compiler(path -print-file-name=${name})
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${name}: a static link against musl needs it")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# musl's target name beside the compiler's: x86_64-linux-gnu (clang's
# x86_64-pc-linux-gnu) becomes x86_64-linux-musl, the directory name
# Debian's musl-dev installs under.
console_ask_compiler(console_target -dumpmachine)
string(REGEX REPLACE "^([^-]+)-(pc|unknown)-" "\\1-" console_musl_target "${console_target}")
string(REGEX REPLACE "-gnu$" "-musl" console_musl_target "${console_musl_target}")

set(console_musl_include_paths)
set(console_musl_library_paths)
foreach(prefix IN LISTS CMAKE_SYSTEM_PREFIX_PATH)
    list(APPEND console_musl_include_paths ${prefix}/include/${console_musl_target} ${prefix}/musl/include)
    list(APPEND console_musl_library_paths ${prefix}/lib/${console_musl_target} ${prefix}/musl/lib)
endforeach()
# The found directories are cached: look again when a build
# tree's musl has gone since, so that it stops with the message below.
if(NOT EXISTS "${MUSL_INCLUDE_DIR}/stdio.h" OR NOT EXISTS "${MUSL_LIBRARY_DIR}/crt1.o")
    unset(MUSL_INCLUDE_DIR CACHE)
    unset(MUSL_LIBRARY_DIR CACHE)
endif()
find_path(MUSL_INCLUDE_DIR NAMES stdio.h ucontext.h PATHS ${console_musl_include_paths} NO_DEFAULT_PATH)
find_path(MUSL_LIBRARY_DIR NAMES crt1.o PATHS ${console_musl_library_paths} NO_DEFAULT_PATH)
if(NOT MUSL_INCLUDE_DIR OR NOT MUSL_LIBRARY_DIR)
    message(FATAL_ERROR
        "musl was not found (its headers and its crt1.o for ${console_musl_target}). "
        "The programs link statically against musl: install the package musl-tools, "
        "which brings musl-dev (apt-get install musl-tools).${CONSOLE_INSTALL_HINT}")
endif()
foreach(file crt1.o crti.o crtn.o libc.a)
    if(NOT EXISTS ${MUSL_LIBRARY_DIR}/${file})
        message(FATAL_ERROR "musl's ${file} is missing from ${MUSL_LIBRARY_DIR}: reinstall the package musl-dev")
    endif()
endforeach()

# The C++ headers in the compiler's search order, as CMake found it:
# libstdc++'s own and its target's come before the compiler's own
# directory; the system C library's come after it and are left out.
console_ask_compiler(console_compiler_include -print-file-name=include)
file(REAL_PATH "${console_compiler_include}" console_compiler_include)
set(console_cxx_include_dirs)
foreach(directory IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    file(REAL_PATH "${directory}" directory)
    if(directory STREQUAL console_compiler_include)
        break()
    endif()
    list(APPEND console_cxx_include_dirs ${directory})
endforeach()
if(NOT console_cxx_include_dirs)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} searches no C++ header directory before ${console_compiler_include}")
endif()

console_compiler_file(console_crtbegin crtbeginT.o)
console_compiler_file(console_crtend crtend.o)
console_ask_compiler(console_libgcc -print-libgcc-file-name)

add_library(console_musl INTERFACE)

# Headers: none of the system C library's. In order: libstdc++'s (its
# <cstdint>, <csignal> and <cmath> include the C headers next in line),
# musl's, and the compiler's own (<stddef.h>'s and <stdarg.h>'s kin that
# musl leaves to it).
set(console_header_options -nostdinc)
foreach(directory IN LISTS console_cxx_include_dirs MUSL_INCLUDE_DIR console_compiler_include)
    list(APPEND console_header_options "SHELL:-isystem ${directory}")
endforeach()
target_compile_options(console_musl INTERFACE ${console_header_options})

# libstdc++'s configuration header (bits/os_defines.h) tests the system C
# library's version with __GLIBC_PREREQ(major, minor) in #if lines, a macro
# only that library defines, so on musl the preprocessor stops there.
# Answering 0 ("not that version or later") turns off the glibc-only paths;
# the layer and the programs use only header-only parts of libstdc++
# (<cstdint>, <bit>, <cmath>), which need none of them.
target_compile_options(console_musl INTERFACE "-D__GLIBC_PREREQ(major,minor)=0")

# Link: a static executable that is not position independent (no
# -static-pie, no rcrt1.o; g++ needs -no-pie for it, clang makes no other
# kind with -static), so every code address in a report is the same on
# every run. Before the objects: musl's crt1.o (the entry, which calls main)
# and crti.o, then the compiler's crtbeginT.o for static links; after them:
# musl's libc.a, libgcc for what the compiler calls on its own, then
# crtend.o and crtn.o, which close the start files in reverse order. They
# come last because CMake puts a target's own libraries after every library
# it links: a program links the layer (and through it this target) last.
target_link_options(console_musl INTERFACE
    -static -nostdlib $<$<CXX_COMPILER_ID:GNU>:-no-pie>
    ${MUSL_LIBRARY_DIR}/crt1.o ${MUSL_LIBRARY_DIR}/crti.o ${console_crtbegin})
target_link_libraries(console_musl INTERFACE
    ${MUSL_LIBRARY_DIR}/libc.a ${console_libgcc} ${console_crtend} ${MUSL_LIBRARY_DIR}/crtn.o)
