#!/usr/bin/env bash
# Times amicable and perfects against plain C versions of the same loops
# (bench/amicable_reference.c and bench/perfects_reference.c, built beside
# them with plain -O2) and prints the median wall time of each over paired
# runs and how many times as long each program takes as its reference. A
# benchmark to run by hand; no test calls it.
#
#     bench/amicable_perfects.sh [ROUNDS]     # 5 paired runs by default
#     CC=clang bench/amicable_perfects.sh 10
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-5}
cc=${CC:-cc}
bin=build/default/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default --target amicable perfects >/dev/null
gcc -O2 -o "$work/startup_timer" bench/startup_timer.c
for name in amicable perfects; do
    "$cc" -O2 -std=c11 -Wall -Wextra -Werror -o "$work/${name}_reference" "bench/${name}_reference.c"
    # Both must write the same bytes.
    cmp <("$bin/$name" </dev/null) <("$work/${name}_reference")
    "$work/startup_timer" "$rounds" /dev/null "$bin/$name" "$work/${name}_reference"
done
