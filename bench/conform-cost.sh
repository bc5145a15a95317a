#!/bin/bash
# What rovnice-conform costs where it checks programs it does not trust:
# - its peak memory with --jobs 8 while eight checks' programs flood standard output
#   and standard error at once (each stream is kept up to --max-output, 1 MiB);
# - the wall time of a default run against rovnice (every case, the default --jobs),
#   beside --jobs 1 and --sandbox.
# Timing figures go into docs/performance.md; no test asserts them.
#
# usage: bench/conform-cost.sh [BUILD_DIR]   (default: build; its rovnice-conform and rovnice)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
tool=$build/rovnice-conform program=$build/rovnice
[[ -x $tool && -x $program ]] || { echo "no rovnice-conform and rovnice in $build (build them first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "$(nproc) processors; load average $(cut -d' ' -f1-3 /proc/loadavg)"

# Eight cases whose program floods both streams until the tool kills it.
mkdir -p "$work/flood"
cp "$build/share/rovnice/cases/platform.values" "$work/flood/"
for i in 1 2 3 4 5 6 7 8; do printf 'case flood_%s\nstdin: "2 4\\n\\n"\n\n' "$i"; done >"$work/flood/flood.cases"
printf '#!/bin/sh\nline=$(printf "%%0100d" 0)\nyes "$line" >&2 &\nexec yes "$line"\n' >"$work/flooder"
chmod +x "$work/flooder"

# peak COMMAND...: the largest peak resident memory of five runs, in MiB, as
# /usr/bin/time gives it: the largest of the tool and of every process it waited
# for (its keepers, forks of it, and the programs), so at least the tool's own.
peak() {
  local most=0 kib
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1 || true
    kib=$(tail -1 "$work/time")
    ((kib > most)) && most=$kib
  done
  echo "peak resident memory, the largest of 5 runs: $((most / 1024)) MiB"
}
echo "-- eight checks at once, each program flooding both streams"
peak "$tool" --jobs 8 --cases "$work/flood" -- "$work/flooder"
{ "$tool" --jobs 8 --cases "$work/flood" -- "$work/flooder" || true; } | tail -1

# seconds COMMAND...: wall time of one run, in seconds.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/out" 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
# median RUNS COMMAND...
median() {
  local runs=$1
  shift
  for _ in $(seq "$runs"); do seconds "$@"; done | sort -n | sed -n "$(((runs + 1) / 2))p"
}
echo "-- a default run against rovnice, median of 5 (then its summary)"
echo "default --jobs ($(("$(nproc)" * 4))): $(median 5 "$tool" -- "$program") s"
grep -E '^[0-9]+ checks?: ' "$work/out"
echo "--jobs 1: $(median 3 "$tool" --jobs 1 -- "$program") s"
if command -v bwrap >/dev/null; then
  echo "--sandbox, default --jobs: $(median 3 "$tool" --sandbox -- "$program") s"
  grep -E '^[0-9]+ checks?: ' "$work/out"
fi
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
