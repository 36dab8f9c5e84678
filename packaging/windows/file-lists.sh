#!/usr/bin/env bash
# The files of the Windows package as NSIS macros, for prechodovka.nsi: InstallFiles puts each
# in place, UninstallFiles removes exactly those and then the folders that held them, deepest
# first, so that a file of the user's in the folder survives.
#   packaging/windows/file-lists.sh STAGE >files.nsh     STAGE: the package's folder
set -euo pipefail
stage=$(realpath "$1")
mapfile -t files < <(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort)
mapfile -t dirs < <(cd "$stage" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r)
for file in "${files[@]}"; do
    # Quotes and $ would need NSIS's escapes; the package has no such names.
    if [[ "$file" == *[\"\$\`]* ]]; then
        echo "file-lists.sh: unexpected character in a packaged file's name: $file" >&2
        exit 1
    fi
done

echo '!macro InstallFiles'
for file in "${files[@]}"; do
    dir=$(dirname "$file")
    [[ "$dir" == . ]] && dir= || dir=\\${dir//\//\\}
    echo "    SetOutPath \"\$INSTDIR$dir\""
    echo "    File \"$stage/$file\""
done
echo '!macroend'
echo '!macro UninstallFiles'
for file in "${files[@]}"; do
    echo "    Delete \"\$INSTDIR\\${file//\//\\}\""
done
for dir in "${dirs[@]}"; do
    echo "    RMDir \"\$INSTDIR\\${dir//\//\\}\""
done
echo '!macroend'
