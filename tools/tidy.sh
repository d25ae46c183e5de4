#!/usr/bin/env bash
# Runs clang-tidy with the project's checks over every source, from a clang
# build tree so the compile commands hold only flags clang knows.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/tidy -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
run-clang-tidy -quiet -p build/tidy -j "$(nproc)" \
    "$PWD/(console|calculators|formulas|loops|divisors|arrays|grids|tests)/.*\.cpp$"
