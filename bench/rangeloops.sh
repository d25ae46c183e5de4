#!/usr/bin/env bash
# rangeloops -32768 32766 to /dev/null (196,605 one-value statements, each
# its own system write) against a C program making those same writes.
# Prints the median wall times over paired runs and their ratio. A
# benchmark to run by hand.
#
#   bench/rangeloops.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -f build/default/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default --target rangeloops >/dev/null
gcc -O2 -o "$work/startup_timer" bench/startup_timer.c
gcc -O2 -static -o "$work/rangeloops_reference" bench/rangeloops_reference.c
printf -- '-32768 32766\n' > "$work/range.in"

# Both must write the same bytes.
cmp <(build/default/bin/rangeloops < "$work/range.in") <("$work/rangeloops_reference" < "$work/range.in")

"$work/startup_timer" "$rounds" "$work/range.in" build/default/bin/rangeloops "$work/rangeloops_reference"
