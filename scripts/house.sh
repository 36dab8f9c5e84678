#!/usr/bin/env bash
# The house drawn from the includes: which folder's sources include which folder's headers, and
# how often.
#   scripts/house.sh           prints the arrows, one a line: "app/journal -> appcore 7"
#   scripts/house.sh --check   also fails on an arrow the layers do not allow (up, sideways
#                              between the window's features, or from cli/ into app/)
set -euo pipefail
cd "$(dirname "$0")/.."

# Where each folder may reach, besides itself. Read downwards: nothing here points back up, so
# there is no circle either.
declare -A allowed=(
    [app]="app/widgets app/readout app/identification app/journal app/export app/tuning app/range appcore session display analysis link components/chart components/serial"
    [app/readout]="app/widgets appcore display analysis link components/chart"
    [app/identification]="app/widgets appcore display analysis link components/chart"
    [app/journal]="app/widgets appcore display analysis link components/chart"
    [app/export]="app/widgets appcore display analysis link components/chart"
    [app/tuning]="app/widgets appcore display analysis link components/chart"
    # The operating range runs its sweep on the main window's session and port.
    [app/range]="app/widgets appcore session display analysis link components/chart components/serial"
    [app/widgets]="appcore components/serial"
    [cli]="appcore session analysis link components/serial"
    [appcore]="session analysis link components/serial"
    [session]="link components/serial"
    [display]="link components/chart"
    [analysis]="link"
    [link]=""
    [components/chart]=""
    [components/serial]=""
)

# The folder an include names: its first part, which for the window's features and the
# components lies one level down.
target_of() {
    case "$1" in
        widgets | readout | identification | journal | export | tuning | range) echo "app/$1" ;;
        chart | serial) echo "components/$1" ;;
        *) echo "$1" ;;
    esac
}

check=false
[[ "${1:-}" == --check ]] && check=true

declare -A arrows=()
while IFS=: read -r file include; do
    from=$(dirname "$file")
    first=${include%%/*}
    [[ "$first" == "$include" ]] && continue # a file of the same folder or a system's
    to=$(target_of "$first")
    [[ "$to" == "$from" ]] && continue
    arrows["$from -> $to"]=$((${arrows["$from -> $to"]:-0} + 1))
done < <(git ls-files -- 'app/*.h' 'app/*.cpp' 'appcore/*' 'link/*' 'analysis/*' 'session/*' 'display/*' \
             'cli/*' 'components/*' | grep -E '\.(h|cpp)$' |
         xargs grep -H -o -E '^#include "[^"]+"' | sed -E 's/:#include "([^"]+)"$/:\1/')

status=0
for arrow in $(printf '%s\n' "${!arrows[@]}" | sed 's/ -> /->/' | sort); do
    from=${arrow%%->*}
    to=${arrow##*->}
    echo "$from -> $to ${arrows["$from -> $to"]}"
    if $check && [[ " ${allowed[$from]-} " != *" $to "* ]]; then
        echo "house.sh: $from may not include $to" >&2
        status=1
    fi
done
exit $status
