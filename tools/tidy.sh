#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every C++ source of
# the layer, the programs, the tests and the fuzz targets (the benchmarks'
# C files are not checked), each once for each compile command it has
# (grids/coilgrid.cpp twice: as the program and as coilgrid_probe;
# console/fault_signals.cpp twice: in the platform and beside the tests'
# fake), from commands that clang made, so that they hold only flags clang knows.
# Nothing is built.
#
#   tools/tidy.sh [FUZZ_BUILD]
#
# The fuzz targets' commands come from the fuzz build FUZZ_BUILD (by
# default build/fuzz, configured here with the fuzz preset), the others'
# from a clang build tree that it configures in FUZZ_BUILD/tidy on the
# system C library alone, so that the layer's sources are not checked a
# second time against musl's headers. The fuzz build's test tidy runs it so.
# It ends with status 1 when a check finds anything in either set of
# sources; the fuzz build's test tidy_findings shows that over a fixture.
set -uo pipefail
if (($# > 0)); then
    fuzz_build=$(cd "$1" && pwd) || exit 1
fi
cd "$(dirname "$0")/.."
if (($# == 0)); then
    fuzz_build=build/fuzz
    cmake --preset fuzz >/dev/null || exit 1
fi
tree=$fuzz_build/tidy

# The tree's path as a regular expression, so that a blank or a dot in it
# matches only itself.
root=$(printf '%s' "$PWD" | sed 's/[][\.^$*+?(){}|]/\\&/g')

cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCONSOLE_MUSL=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null || exit 1

status=0
run-clang-tidy -quiet -p "$tree" -j "$(nproc)" \
    "^$root/(console|calculators|formulas|loops|divisors|arrays|grids|tests)/.*\.cpp$" || status=1
run-clang-tidy -quiet -p "$fuzz_build" -j "$(nproc)" "^$root/fuzz/.*\.cpp$" || status=1
exit $status
