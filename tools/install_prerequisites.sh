#!/usr/bin/env bash
# Installs the Debian packages that the build presets and their tests need,
# where they are missing, and does nothing when every one is there.
#
# It asks nothing itself (sudo may ask for a password): apt-get runs with
# -y and the non-interactive front end, dpkg keeps or takes configuration
# files without asking, and apt-get's index is updated only when
# something is to be installed. Run as root it calls apt-get itself,
# otherwise through sudo. Where it cannot install (no apt-get, neither root
# nor sudo, apt-get failing, a package still missing afterwards), it stops
# with status 1 and names every missing package, so that the command after
# it never starts on a half-installed machine.
#
# Without dpkg-query the packages cannot be asked for: it says so and leaves
# it to the configure step, which names any tool it does not find.
set -uo pipefail

# Debian 12's packages: CMake, g++, clang with libFuzzer and the
# sanitizers' run-times, clang-format of the tree's major version (14),
# clang-tidy (with run-clang-tidy), Ninja, musl (musl-tools brings
# musl-dev), GoogleTest. Nothing they only recommend is needed.
packages=(cmake g++ clang libclang-rt-14-dev clang-format clang-tidy ninja-build musl-tools libgtest-dev)

say() {
    echo "install_prerequisites.sh: $*" >&2
}

# The packages of the list that dpkg does not have installed, a line each.
# One dpkg-query names those it knows, the installed ones marked "ii", or
# "hi" when held at their version (apt-mark hold); a removed one that left
# its configuration ("rc") is missing.
missing_packages() {
    local installed package
    installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
        awk '$1 == "ii" || $1 == "hi" { print $2 }')
    for package in "${packages[@]}"; do
        if ! grep -qxF -- "$package" <<<"$installed"; then
            echo "$package"
        fi
    done
}

give_up() {
    say "$1"
    say "missing: ${missing[*]}"
    say "install them by hand (apt-get install ${missing[*]}), then run the command again"
    exit 1
}

if ! command -v dpkg-query >/dev/null 2>&1; then
    say "no dpkg-query: cannot tell which of these Debian packages are missing: ${packages[*]}"
    say "the configure step names any tool it does not find"
    exit 0
fi

mapfile -t missing < <(missing_packages)
if ((${#missing[@]} == 0)); then
    exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
    give_up "no apt-get to install with"
fi
as_root=()
if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        give_up "not run as root, and no sudo"
    fi
    as_root=(sudo)
fi

say "installing ${missing[*]}"
if ! "${as_root[@]}" apt-get update -qq; then
    give_up "apt-get update failed"
fi
# dpkg keeps a changed configuration file of a package it upgrades on the
# way, or takes the package's default, rather than ask.
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "${missing[@]}"; then
    give_up "apt-get install failed"
fi

mapfile -t missing < <(missing_packages)
if ((${#missing[@]} > 0)); then
    give_up "apt-get ended, and these are still not installed"
fi
