#!/usr/bin/env bash
# Times amicable and perfects against plain C versions of the same loops
# (bench/*_reference.c, built beside them with plain -O2) and prints how
# many times as long each program takes as its reference. A benchmark to
# run by hand; no test calls it.
#
#     bench/amicable_perfects.sh          # best of 5 runs each
#     RUNS=10 CC=clang bench/amicable_perfects.sh
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-5}
cc=${CC:-cc}
bin=build/default/bin
out=build/default/bench

if [ ! -f build/default/build.ninja ]; then
    cmake --preset default >/dev/null
fi
cmake --build --preset default --target amicable perfects >/dev/null
mkdir -p "$out"
for name in amicable perfects; do
    "$cc" -O2 -std=c11 -Wall -Wextra -Werror -o "$out/${name}_reference" "bench/${name}_reference.c"
done

# The best wall time of $runs runs of a program, in microseconds.
best_time() {
    local best=0 start end took
    for ((k = 0; k < runs; k++)); do
        start=${EPOCHREALTIME/./}
        "$1" </dev/null >/dev/null
        end=${EPOCHREALTIME/./}
        took=$((end - start))
        if ((best == 0 || took < best)); then
            best=$took
        fi
    done
    echo "$best"
}

printf '%-10s %12s %12s %7s\n' program "program s" "reference s" ratio
status=0
for name in amicable perfects; do
    if ! cmp -s <("$bin/$name" </dev/null) <("$out/${name}_reference"); then
        echo "$name: output differs from its reference" >&2
        status=1
        continue
    fi
    program=$(best_time "$bin/$name")
    reference=$(best_time "$out/${name}_reference")
    awk -v n="$name" -v p="$program" -v r="$reference" \
        'BEGIN { printf "%-10s %12.3f %12.3f %7.2f\n", n, p / 1e6, r / 1e6, p / r }'
done
exit $status
