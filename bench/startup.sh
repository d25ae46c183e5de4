#!/usr/bin/env bash
# Start-up cost: each program's whole run against two references that make
# the same system calls as the layer's set-up (bench/reference_setup.h) and
# the program's run: one linked statically against the system C library,
# and the floor, a static program with no C library at all
# (bench/no_libc.c: its own entry, one raw system call per call). Prints,
# per program, the callgrind instruction counts (exact, repeatable) and the
# median wall times over paired runs, each with the program's ratio to it.
# A benchmark to run by hand.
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

# The instructions a run executes, start to exit.
count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" < "$2" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

for program in alive addtwo runnerup; do
    libc="$work/${program}_libc"
    floor="$work/${program}_floor"
    gcc -O2 -static -D"${variant[$program]}" -o "$libc" bench/startup_reference.c
    gcc -O2 -static -nostdlib -no-pie -fno-builtin -fno-tree-loop-distribute-patterns -fno-stack-protector \
        -D"${variant[$program]}" -o "$floor" bench/startup_reference.c bench/no_libc.c
    printf "${input[$program]}" > "$work/$program.in"
    ours="build/default/bin/$program"
    # All three must write the same bytes.
    cmp <("$ours" < "$work/$program.in") <("$libc" < "$work/$program.in")
    cmp <("$ours" < "$work/$program.in") <("$floor" < "$work/$program.in")
    if command -v valgrind >/dev/null; then
        a=$(count "$ours" "$work/$program.in")
        b=$(count "$libc" "$work/$program.in")
        c=$(count "$floor" "$work/$program.in")
        awk -v p="$program" -v a="$a" -v b="$b" -v c="$c" 'BEGIN {
            printf "%-12s instructions %8d   %s_libc %8d ratio %.3f   %s_floor %8d ratio %.3f\n",
                p, a, p, b, a / b, p, c, a / c }'
    else
        echo "$program: no valgrind, so no instruction counts (install the package valgrind)"
    fi
    "$work/startup_timer" "$rounds" "$work/$program.in" "$ours" "$libc" "$floor"
done
