#!/usr/bin/env bash
# Long inputs: a gigabyte of blanks before the first number, and a line of 100 MB
# before the Enter of the final wait. Each input is written to a file first, so the
# run reads at disk (page cache) speed; prints the bytes per second and the peak
# resident memory of the program for each.
#   bash bench/LongInput.sh [PROGRAM] [WORK_FOLDER]
set -euo pipefail
program=${1:-build/rovnice}
work=${2:-${TMPDIR:-/tmp}/rovnice-long-input}
mkdir -p "$work"

blanks() { head -c "$1" /dev/zero | tr '\0' ' '; }

# name, then the command that writes the input
make_input() {
  case $1 in
    blanks_1GB) { blanks $((1 << 30)); printf '2 4\n\n'; } ;;
    line_100MB) { printf '2 4\n'; blanks $((100 << 20)); printf '\n'; } ;;
  esac
}

for name in blanks_1GB line_100MB; do
  input=$work/$name.in
  [ -s "$input" ] || make_input "$name" >"$input"
  size=$(stat -c %s "$input")
  cat "$input" >/dev/null  # into the page cache, as a second read would find it
  start=$(date +%s.%N)
  /usr/bin/time -v "$program" <"$input" >"$work/$name.out" 2>"$work/$name.time"
  end=$(date +%s.%N)
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$name.time")
  awk -v n="$name" -v s="$size" -v t0="$start" -v t1="$end" -v r="$rss" -v o="$(od -An -c "$work/$name.out" | tr -s ' ' | tr -d '\n')" \
    'BEGIN { printf "%-11s %11d bytes in %6.2f s = %7.0f MB/s, peak RSS %d kB, output:%s\n", n, s, t1 - t0, s / (t1 - t0) / 1e6, r, o }'
done
