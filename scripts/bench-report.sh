#!/usr/bin/env bash
# Runs the benchmarks (bench/run.sh) and writes their table into docs/performance.md, between
# the two marker lines, with the date, the machine, its load, the commit and the command: the
# figures come from the benchmarks' own output, never typed. The rest of the file (what the
# rows mean, the earlier dated reports) is kept as it is.
#   scripts/bench-report.sh           runs the benchmarks and rewrites the report
#   scripts/bench-report.sh TABLE     takes the table from the file TABLE (bench/run.sh's output)
set -euo pipefail
cd "$(dirname "$0")/.."
report=docs/performance.md
begin='<!-- bench-report: begin -->'
end='<!-- bench-report: end -->'
grep -qxF "$begin" "$report" && grep -qxF "$end" "$report" \
    || { echo "bench-report.sh: $report lacks its marker lines" >&2; exit 1; }

# Taken before the run: the benchmarks are built from the tree as it is now.
started=$(date -u '+%Y-%m-%d %H:%M UTC')
load=$(cut -d' ' -f1-3 /proc/loadavg)
commit=$(git rev-parse --short HEAD)
git diff --quiet HEAD -- . ":!$report" || commit+=" with changes not committed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ $# -ge 1 ]]; then
    cp "$1" "$work/table"
    command="bench/run.sh (its output taken from $1)"
else
    SECONDS=0
    bench/run.sh >"$work/table"
    command="bench/run.sh, $((SECONDS / 60)) min $((SECONDS % 60)) s with its builds"
fi
grep -q '^| measure |' "$work/table" || { echo "bench-report.sh: no table in the benchmarks' output" >&2; exit 1; }

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)
{
    echo "$begin"
    echo "Measured $started by \`scripts/bench-report.sh\` (\`$command\`) on commit $commit: $(nproc) cores"
    echo "($cpu), $(uname -sr), Debian $(cat /etc/debian_version), load $load at the start"
    echo "(the machine is shared: other builds ran beside it). Details of every run: \`build-bench/bench-details.log\`."
    echo
    cat "$work/table"
    echo "$end"
} >"$work/section"
awk -v begin="$begin" -v end="$end" -v section="$work/section" '
    $0 == begin { while ((getline line < section) > 0) print line; skip = 1; next }
    $0 == end { skip = 0; next }
    !skip { print }
' "$report" >"$work/report"
cat "$work/report" >"$report"
echo "bench-report.sh: $report written"
