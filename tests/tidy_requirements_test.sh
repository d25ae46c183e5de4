#!/usr/bin/env bash
# Configures the fuzz preset in a scratch build tree with one of the tools
# its tidy test needs hidden, a case a row, and checks that configuring
# stops and names the package that brings the tool. The first row hides
# nothing and must configure, so that a failure after it is the hidden
# tool's; the last hides them all without the tests, and must configure.
#
#   tests/tidy_requirements_test.sh [CMAKE]
#
# A program is hidden from a PATH of links to every program of the real
# PATH and of the system's directories, which CMake is told to ignore;
# GoogleTest through CMAKE_DISABLE_FIND_PACKAGE_GTest. The tree is
# configured in full once, and then again for each row with the found
# programs dropped from its cache.
set -uo pipefail
cmake=${1:-$(command -v cmake)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir "$bin" "$work/hidden"
. "$(dirname "$0")/cases.sh"

# The links, the first of a name winning as on PATH.
ignored=""
IFS=: read -ra directories <<<"$PATH"
for directory in "${directories[@]}" /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin; do
    if [ -d "$directory" ] && [ "${directory:0:1}" = / ]; then
        ln -s "$directory"/* "$bin/" 2>/dev/null
        ignored+="$directory;"
    fi
done

# check NAME HIDDEN TESTING EXPECTED_STATUS [PACKAGE]: HIDDEN is a list of
# programs and GoogleTest (- for none), TESTING the value of BUILD_TESTING,
# PACKAGE the package the message must name.
check() {
    local name=$1 hidden=$2 testing=$3 want_status=$4 package=${5:-} tool
    local gtest=OFF
    for tool in ${hidden//,/ }; do
        case $tool in
        -) ;;
        GoogleTest) gtest=ON ;;
        *) mv "$bin/$tool" "$work/hidden/" ;;
        esac
    done
    local status=0
    env PATH="$bin" "$cmake" -S "$source_dir" --preset fuzz -B "$work/build" "-DCMAKE_IGNORE_PATH=$ignored" \
        -UCLANG_TIDY -URUN_CLANG_TIDY -UCLANG_FORMAT -DCMAKE_DISABLE_FIND_PACKAGE_GTest=$gtest \
        -DBUILD_TESTING=$testing >"$work/out" 2>&1 || status=$?
    mv "$work/hidden/"* "$bin/" 2>/dev/null
    local wrong=""
    [ "$status" = "$want_status" ] || wrong+=" status $status, not $want_status;"
    if [ -n "$package" ] && ! tr -s ' \n' ' ' <"$work/out" | grep -qF "Install the package $package"; then
        wrong+=" the message does not name the package $package;"
    fi
    report_case "$name" "$wrong" "$work/out"
}

check all_there - ON 0
check no_run_clang_tidy run-clang-tidy ON 1 clang-tidy
check no_clang_tidy clang-tidy ON 1 clang-tidy
check no_googletest GoogleTest ON 1 libgtest-dev
check no_clang_format clang-format ON 1 clang-format
check none_without_tests run-clang-tidy,clang-tidy,GoogleTest,clang-format OFF 0

end_cases
