# Every translation unit of every program, the shared array reader and the
# test-only programs included, is compiled with the same flags: the report
# of a failure walks the frames of all of them alike. What may differ from
# unit to unit is only what names the unit itself (its source, object and
# dependency files), its include directories and its definitions.
#
#   cmake -DCOMMANDS=<build>/compile_commands.json -DSOURCE_DIR=<tree> -P program_flags_test.cmake

cmake_minimum_required(VERSION 3.25)

file(READ "${COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
set(program_dirs calculators formulas loops divisors arrays grids tests/fault_programs)

set(first_flags "")
set(first_file "")
set(units 0)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
    get_filename_component(dir "${relative}" DIRECTORY)
    if(NOT dir IN_LIST program_dirs)
        continue()
    endif()
    string(JSON command GET "${commands}" ${i} command)
    separate_arguments(words UNIX_COMMAND "${command}")
    list(POP_FRONT words)  # the compiler
    set(flags "")
    set(skip_next FALSE)
    foreach(word IN LISTS words)
        if(skip_next)
            set(skip_next FALSE)
        elseif(word MATCHES "^-(o|c|MT|MF)$")
            set(skip_next TRUE)
        elseif(NOT word MATCHES "^-(D|I)")
            list(APPEND flags "${word}")
        endif()
    endforeach()
    math(EXPR units "${units} + 1")
    if(first_file STREQUAL "")
        set(first_flags "${flags}")
        set(first_file "${relative}")
    elseif(NOT flags STREQUAL first_flags)
        message(FATAL_ERROR "${relative} is compiled with\n  ${flags}\nbut ${first_file} with\n  ${first_flags}")
    endif()
endforeach()

# 27 programs, the array reader, and coilgrid_probe, fault_probe and
# nest_probe.
if(units LESS 31)
    message(FATAL_ERROR "only ${units} program units in ${COMMANDS}")
endif()
message(STATUS "${units} program units, each compiled with: ${first_flags}")
