#!/usr/bin/env bash
# Fails when a source file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
find bench calculators console divisors formulas fuzz grids loops arrays tests \
    -name '*.cpp' -o -name '*.hpp' -o -name '*.c' | sort | xargs clang-format --dry-run --Werror
