#!/usr/bin/env bash
# Start-up cost: each program's whole run against a minimal statically
# linked C program making the same system calls. Prints, per program, the
# ratio of callgrind instruction counts (exact, repeatable) and the ratio of
# median wall times over paired runs. A benchmark to run by hand.
#
#   bench/startup.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --preset default >/dev/null
cmake --build --preset default >/dev/null
gcc -O2 -o "$work/startup_timer" bench/startup_timer.c

declare -A input=([alive]="" [addtwo]="2 3\n" [runnerup]="4\n7 9 3 9\n")
declare -A variant=([alive]=ALIVE [addtwo]=ADDTWO [runnerup]=RUNNERUP)

for program in alive addtwo runnerup; do
    reference="$work/${program}_reference"
    gcc -O2 -static -D"${variant[$program]}" -o "$reference" bench/startup_reference.c
    printf "${input[$program]}" > "$work/$program.in"
    if command -v valgrind >/dev/null; then
        count() {
            valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" < "$work/$program.in" 2>&1 >/dev/null |
                sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
        }
        ours=$(count "build/default/bin/$program")
        theirs=$(count "$reference")
        awk -v p="$program" -v a="$ours" -v b="$theirs" \
            'BEGIN { printf "%-12s instructions %8d   reference %8d   ratio %.3f\n", p, a, b, a / b }'
    fi
    "$work/startup_timer" "$rounds" "$work/$program.in" "build/default/bin/$program" "$reference"
done
