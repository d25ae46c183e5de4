#!/usr/bin/env bash
# Builds the fuzz targets and fuzzes each one for a bounded time, by hand:
#   bash fuzz/run.sh [seconds per target, default 60]
# Each target starts from a scratch copy of its seed corpus, so the inputs
# the fuzzer adds never land in the repository. Crashing inputs are kept in
# the scratch directory, whose path is printed at the end.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
targets=(integer_token_fuzz real_reader_fuzz reader_fuzz real_writer_fuzz)

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

scratch="$(mktemp -d "${TMPDIR:-/tmp}/console-fuzz.XXXXXX")"
failed=()
for name in "${targets[@]}"; do
    mkdir -p "$scratch/$name/corpus" "$scratch/$name/crashes"
    cp "$root/fuzz/corpus/$name/"* "$scratch/$name/corpus/"
    echo "== $name: $seconds s"
    if ! "$root/build/fuzz/bin/$name" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$scratch/$name/crashes/" "$scratch/$name/corpus" \
        >"$scratch/$name/log" 2>&1; then
        failed+=("$name")
        tail -n 40 "$scratch/$name/log"
    else
        grep -E '^stat::(number_of_executed_units|new_units_added)' "$scratch/$name/log" || true
    fi
done

if ((${#failed[@]} > 0)); then
    echo "failed: ${failed[*]}; crashing inputs under $scratch/<target>/crashes"
    exit 1
fi
echo "nothing found; logs under $scratch"
