#!/usr/bin/env bash
# Runs tools/install_prerequisites.sh over fakes of dpkg-query, apt-get, id
# and sudo, one case a row: which packages the fake dpkg has, who runs it,
# what apt-get does. Each case checks the exit status, the calls the fakes
# logged, and that a failure names every missing package and no other.
#
# The packages, all below, are those that configuring names (in its
# messages, "the package NAME", a version as ${major}) and cmake, which
# does the configuring: a package named in one and not in the other fails
# the case configure_packages. The case nothing_there ties the installer's
# own list to them.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
script=$root/tools/install_prerequisites.sh
all=(cmake g++ clang libclang-rt-14-dev clang-format clang-tidy ninja-build musl-tools libgtest-dev)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/cases.sh"

# The packages that the configure step's messages name, a line each, as
# patterns of the shell (libclang-rt-*-dev). One to reinstall does not
# count: musl-dev comes with musl-tools.
configure_packages() {
    find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o \
        \( -name CMakeLists.txt -o -name '*.cmake' \) -type f -print0 |
        xargs -0 grep -hv '^[[:space:]]*#' | grep -oP '(?<!reinstall )the package \K[a-z0-9+${}-]+' |
        sed 's/\${[^}]*}/*/g' | sort -u
}

# Each pattern matches one of all, and each of all but cmake is matched.
mapfile -t named < <(configure_packages)
wrong=""
for pattern in "${named[@]}"; do
    matched=no
    for package in "${all[@]}"; do
        [[ $package == $pattern ]] && matched=yes  # the pattern unquoted, as a pattern
    done
    [ $matched = yes ] || wrong+=" configuring names $pattern;"
done
for package in "${all[@]}"; do
    matched=no
    for pattern in cmake "${named[@]}"; do
        [[ $package == $pattern ]] && matched=yes
    done
    [ $matched = yes ] || wrong+=" configuring does not name $package;"
done
((${#named[@]} > 0)) || wrong=" configuring names no package;"
report_case configure_packages "$wrong" <(printf 'configuring names: %s\n' "${named[*]}")

# The fakes read and write files of $work: installed (a package a line),
# calls (a line per call), uid, apt (ok, fails, installs-nothing, or
# all-but:PACKAGE, which installs every package asked for but that one).
make_fakes() {
    local bin=$1 tool
    mkdir -p "$bin"
    for tool in bash env grep cat awk; do
        ln -sf "$(command -v "$tool")" "$bin/$tool"
    done
    # dpkg-query -W -f=FORMAT PACKAGE...: a line for each package it has,
    # "ii" for an installed one, or the state its line in installed gives
    # after the name ("clang-format hi"); the last line of a package holds.
    cat >"$bin/dpkg-query" <<'EOF'
#!/bin/bash
shift 2
for package in "$@"; do
    state=$(awk -v p="$package" '$1 == p { s = NF > 1 ? $2 : "ii" } END { print s }' "$FAKE/installed")
    echo "${state:-un}  $package"
done
EOF
    cat >"$bin/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $* as $(cat "$FAKE/uid")${DEBIAN_FRONTEND:+ $DEBIAN_FRONTEND}" >>"$FAKE/calls"
mode=$(cat "$FAKE/apt")
[ "$mode" = fails ] && exit 100
if [ "$1" = install ] && [ "$mode" != installs-nothing ]; then
    for package in "$@"; do
        [ "$mode" = "all-but:$package" ] || echo "$package" >>"$FAKE/installed"
    done
fi
exit 0
EOF
    cat >"$bin/id" <<'EOF'
#!/bin/bash
cat "$FAKE/uid"
EOF
    cat >"$bin/sudo" <<'EOF'
#!/bin/bash
echo "sudo" >>"$FAKE/calls"
echo 0 >"$FAKE/uid"
exec "$@"
EOF
    chmod +x "$bin"/*
}

# check NAME UID APT TOOLS EXPECTED_STATUS EXPECTED_CALLS INSTALLED...
# TOOLS lists the fakes left out (- for none); EXPECTED_CALLS is the log,
# lines joined by ';'.
check() {
    local name=$1 uid=$2 apt=$3 without=$4 want_status=$5 want_calls=$6
    shift 6
    local case_dir="$work/$name" tool
    make_fakes "$case_dir/bin"
    for tool in ${without//,/ }; do
        [ "$tool" = - ] || rm -f "$case_dir/bin/$tool"
    done
    printf '%s\n' "$@" >"$case_dir/installed"
    echo "$uid" >"$case_dir/uid"
    echo "$apt" >"$case_dir/apt"
    : >"$case_dir/calls"
    local status=0
    env -u DEBIAN_FRONTEND FAKE="$case_dir" PATH="$case_dir/bin" "$case_dir/bin/bash" "$script" \
        >"$case_dir/out" 2>&1 || status=$?
    local calls
    calls=$(paste -sd ';' "$case_dir/calls")
    local wrong=""
    [ "$status" = "$want_status" ] || wrong+=" status $status, not $want_status;"
    [ "$calls" = "$want_calls" ] || wrong+=" calls '$calls', not '$want_calls';"
    if [ "$want_status" != 0 ]; then
        local package
        for package in "${all[@]}"; do
            if ! grep -qxF -- "$package" "$case_dir/installed" &&
                ! grep -q -- "missing:.* $package\( \|$\)" "$case_dir/out"; then
                wrong+=" the message does not name $package;"
            fi
        done
        for package in $(sed -n 's/^install_prerequisites.sh: missing: //p' "$case_dir/out"); do
            if ! printf '%s\n' "${all[@]}" | grep -qxF -- "$package" || grep -qxF -- "$package" "$case_dir/installed"; then
                wrong+=" the message names $package, which is not missing;"
            fi
        done
    fi
    report_case "$name" "$wrong" "$case_dir/out"
}

some=(cmake g++ clang clang-format clang-tidy ninja-build libgtest-dev)
install="install -y -qq --no-install-recommends -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold"
install_two="apt-get update -qq as 0;apt-get $install libclang-rt-14-dev musl-tools as 0 noninteractive"
held=(cmake g++ clang libclang-rt-14-dev "clang-format hi" clang-tidy ninja-build musl-tools libgtest-dev)
removed=(cmake g++ clang libclang-rt-14-dev "clang-format rc" clang-tidy ninja-build musl-tools libgtest-dev)
# clang missing, and installed packages whose names hold the name clang.
no_clang=(cmake g++ libclang-rt-14-dev clang-format clang-tidy ninja-build musl-tools libgtest-dev)

check all_there 1000 ok - 0 "" "${all[@]}"
check nothing_there 0 ok apt-get 1 ""
check all_there_without_apt 1000 ok apt-get,sudo 0 "" "${all[@]}"
check root_installs 0 ok - 0 "$install_two" "${some[@]}"
check user_through_sudo 1000 ok - 0 "sudo;apt-get update -qq as 0;sudo;apt-get $install libclang-rt-14-dev musl-tools as 0 noninteractive" "${some[@]}"
check user_without_sudo 1000 ok sudo 1 "" "${some[@]}"
check no_apt_get 0 ok apt-get 1 "" "${some[@]}"
check apt_fails 0 fails - 1 "apt-get update -qq as 0" "${some[@]}"
check apt_installs_nothing 0 installs-nothing - 1 "$install_two" "${some[@]}"
check apt_leaves_one 0 all-but:musl-tools - 1 "$install_two" "${some[@]}"
check no_dpkg_query 0 ok dpkg-query 0 "" "${some[@]}"
check held 0 ok - 0 "" "${held[@]}"
check removed 0 ok - 0 "apt-get update -qq as 0;apt-get $install clang-format as 0 noninteractive" "${removed[@]}"
check clang_beside_longer_names 0 ok - 0 "apt-get update -qq as 0;apt-get $install clang as 0 noninteractive" "${no_clang[@]}"

end_cases
