#!/usr/bin/env bash
# Runs tools/tidy.sh over a fixture tree of two sources, console/layer.cpp
# from the clang tree it configures and fuzz/target.cpp from a fuzz build's
# compile commands, a case a row: both clean, then a duplicate #include in
# one of them. tidy.sh must end with 0 when both are clean, and with 1 and
# the finding on its output when either holds it.
#
# The fixture has tidy.sh and .clang-tidy as links to the tree's own, so the
# script runs as it is over the fixture's sources; its fuzz build is no
# more than a compile_commands.json.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
fuzz_build=$work/fuzz
. "$(dirname "$0")/cases.sh"

mkdir -p "$tree/tools" "$tree/console" "$tree/fuzz" "$fuzz_build"
ln -s "$source_dir/tools/tidy.sh" "$tree/tools/tidy.sh"
ln -s "$source_dir/.clang-tidy" "$tree/.clang-tidy"
cat >"$tree/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(tidy_fixture LANGUAGES C CXX)
# tidy.sh sets it for the real tree.
option(CONSOLE_MUSL "Unused here" OFF)
add_library(layer OBJECT console/layer.cpp)
EOF
cat >"$fuzz_build/compile_commands.json" <<EOF
[{"directory": "$tree", "file": "$tree/fuzz/target.cpp", "arguments": ["clang++", "-std=c++20", "-c", "fuzz/target.cpp"]}]
EOF

# write_source FILE DUPLICATE: a small function and its header beside it,
# included a second time when DUPLICATE is yes. No system header: clang-tidy
# then takes a fraction of a second.
write_source() {
    printf '#pragma once\nint twice(int x);\n' >"$(dirname "$tree/$1")/twice.hpp"
    {
        echo '#include "twice.hpp"'
        [ "$2" = yes ] && echo '#include "twice.hpp"'
        echo 'int twice(int x) { return 2 * x; }'
    } >"$tree/$1"
}

# check NAME LAYER_DUPLICATE TARGET_DUPLICATE EXPECTED_STATUS [FILE]: FILE
# is the source whose finding the output must name.
check() {
    local name=$1 want_status=$4 file=${5:-}
    write_source console/layer.cpp "$2"
    write_source fuzz/target.cpp "$3"
    local status=0
    "$tree/tools/tidy.sh" "$fuzz_build" >"$work/out" 2>&1 || status=$?
    local wrong=""
    [ "$status" = "$want_status" ] || wrong+=" status $status, not $want_status;"
    if [ -n "$file" ] && ! grep -F "$tree/$file:2:1:" "$work/out" | grep -q 'readability-duplicate-include'; then
        wrong+=" the output does not name the duplicate #include of $file;"
    fi
    report_case "$name" "$wrong" "$work/out"
}

check clean no no 0
check finding_in_the_tree yes no 1 console/layer.cpp
check finding_in_the_fuzz_build no yes 1 fuzz/target.cpp

end_cases
