#!/usr/bin/env bash
# Runs clang-tidy with the project's checks over every C++ source of the
# layer, the programs, the tests and the fuzz targets (the benchmarks' C
# files are not checked), from clang build trees so the compile commands
# hold only flags clang knows: the layer, the programs and the tests from
# build/tidy, the fuzz targets from the fuzz build's compile database
# (build/fuzz, the fuzz preset).
set -euo pipefail
cd "$(dirname "$0")/.."

# The tree's path as a regular expression, so that a blank or a dot in it
# matches only itself.
root=$(printf '%s' "$PWD" | sed 's/[][\.^$*+?(){}|]/\\&/g')

cmake -S . -B build/tidy -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
run-clang-tidy -quiet -p build/tidy -j "$(nproc)" \
    "^$root/(console|calculators|formulas|loops|divisors|arrays|grids|tests)/.*\.cpp$"

cmake --preset fuzz >/dev/null
run-clang-tidy -quiet -p build/fuzz -j "$(nproc)" "^$root/fuzz/.*\.cpp$"
