#!/usr/bin/env bash
# Fails when a source file differs from what clang-format makes of it.
# Every C and C++ source and header of the tree is checked (.cpp, .hpp, .h,
# .c, in every directory): in a git checkout the files git tracks and the
# new ones it does not ignore, elsewhere every such file outside build/.
# File names may hold blanks.
set -euo pipefail
cd "$(dirname "$0")/.."

list_sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' '*.c'
    else
        find . \( -path ./build -o -path ./.git \) -prune -o -type f \
            \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.c' \) -print0
    fi
}

sources=()
while IFS= read -r -d '' file; do
    # A file deleted from the work tree but not yet from git is skipped.
    if [ -f "$file" ]; then
        sources+=("$file")
    fi
done < <(list_sources)

if [ "${#sources[@]}" -eq 0 ]; then
    echo "check_format.sh: no source files found" >&2
    exit 1
fi
clang-format --dry-run --Werror -- "${sources[@]}"
