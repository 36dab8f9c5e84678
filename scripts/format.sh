#!/usr/bin/env bash
# Formats the tracked C++ sources with clang-format-14 and the .clang-format at the top.
#   scripts/format.sh           rewrites the files that are off the style
#   scripts/format.sh --check   only lists them; fails if there is any
# Pinned to version 14, Debian 12's: another version lays out some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh clang-format-14

check=false
case "${1:-}" in
    --check) check=true ;;
    "") ;;
    *)
        echo "usage: scripts/format.sh [--check]" >&2
        exit 2
        ;;
esac

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
off=()
for file in "${files[@]}"; do
    # A tracked file that someone has just deleted is no longer ours to format.
    [[ -f "$file" ]] || continue
    if ! clang-format-14 --style=file "$file" | cmp -s - "$file"; then
        off+=("$file")
    fi
done

if $check; then
    [[ ${#off[@]} -eq 0 ]] || printf '%s\n' "${off[@]}"
    echo "${#off[@]} of ${#files[@]} files would change" >&2
    [[ ${#off[@]} -eq 0 ]] && exit 0 || exit 1
fi
if [[ ${#off[@]} -gt 0 ]]; then
    clang-format-14 --style=file -i "${off[@]}"
fi
echo "formatted ${#off[@]} of ${#files[@]} files" >&2
