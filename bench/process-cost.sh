#!/bin/bash
# What one run of the program costs beside an empty statically linked C program:
# instructions (callgrind), wall time (hyperfine, both in one run), peak memory
# (/usr/bin/time) and the read and write system calls (strace), for the dialogue
# "2 4" and an empty line arriving all at once.
#
# usage: bench/process-cost.sh [PROGRAM]   (default: build-bench/rovnice, a Release build)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build-bench/rovnice}
[[ -x $program ]] || { echo "no program at $program (build it: cmake --build build-bench --target rovnice)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'int main(void) { return 0; }\n' >"$work/empty.c"
cc -O2 -static -o "$work/empty" "$work/empty.c"
printf '2 4\n\n' >"$work/input"

# Total instructions (callgrind's "Collected").
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" <"$work/input" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# Peak resident set in KiB: the smallest of several runs.
peak_kib() {
  local best=
  for _ in 1 2 3 4 5; do
    local kib
    kib=$( { /usr/bin/time -f %M "$1" <"$work/input" >/dev/null; } 2>&1 | tail -n 1)
    if [[ -z $best || $kib -lt $best ]]; then best=$kib; fi
  done
  echo "$best"
}

# read and write calls, the input arriving through a pipe in one piece and the
# output going into a pipe.
syscalls() {
  printf '2 4\n\n' | strace -f -qq -e trace=read,write -o "$work/strace" "$1" | cat >/dev/null
  echo "$(grep -c 'read(' "$work/strace" || true) $(grep -c 'write(' "$work/strace" || true)"
}

ours_ir=$(instructions "$program")
empty_ir=$(instructions "$work/empty")
ours_kib=$(peak_kib "$program")
empty_kib=$(peak_kib "$work/empty")
read -r ours_reads ours_writes <<<"$(syscalls "$program")"
read -r empty_reads empty_writes <<<"$(syscalls "$work/empty")"

# Wall time. hyperfine here cannot feed standard input without a shell, and its
# shell-start correction swamps runs this short, so a small spawner built here
# does what hyperfine -N does (fork, exec, wait), with the input file as standard
# input and a pipe as standard output, alternating the two programs; medians.
cat >"$work/spawn.c" <<'C'
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
static double run(const char* program, const char* input) {
  int out[2];
  char sink[4096];
  struct timespec t0, t1;
  if (pipe(out) != 0) exit(2);
  clock_gettime(CLOCK_MONOTONIC, &t0);
  pid_t child = fork();
  if (child == 0) {
    int in = open(input, O_RDONLY);
    dup2(in, 0);
    dup2(out[1], 1);
    execl(program, program, (char*)0);
    _exit(127);
  }
  close(out[1]);
  while (read(out[0], sink, sizeof sink) > 0) {}
  waitpid(child, 0, 0);
  clock_gettime(CLOCK_MONOTONIC, &t1);
  close(out[0]);
  return (double)(t1.tv_sec - t0.tv_sec) * 1e3 + (double)(t1.tv_nsec - t0.tv_nsec) / 1e6;
}
static int less(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}
int main(int argc, char** argv) {
  int rounds = atoi(argv[1]);
  double* a = malloc(sizeof(double) * (size_t)rounds);
  double* b = malloc(sizeof(double) * (size_t)rounds);
  for (int i = 0; i < 50; ++i) { run(argv[3], argv[2]); run(argv[4], argv[2]); }
  for (int i = 0; i < rounds; ++i) { a[i] = run(argv[3], argv[2]); b[i] = run(argv[4], argv[2]); }
  qsort(a, (size_t)rounds, sizeof(double), less);
  qsort(b, (size_t)rounds, sizeof(double), less);
  printf("%.4f %.4f\n", a[rounds / 2], b[rounds / 2]);
  return 0;
}
C
cc -O2 -o "$work/spawn" "$work/spawn.c"
read -r ours_ms empty_ms < <("$work/spawn" 2000 "$work/input" "$program" "$work/empty")

# hyperfine as well, both in one run through the shell, for the record.
hyperfine --warmup 50 --runs 500 --style basic "$program <$work/input" "$work/empty <$work/input" 2>/dev/null |
  grep -E 'Time|Benchmark' >&2 || true

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() { awk -v v="$1" -v l="$2" 'BEGIN { print (v <= l) ? "met" : "MISSED" }'; }

ir_ratio=$(ratio "$ours_ir" "$empty_ir")
time_ratio=$(ratio "$ours_ms" "$empty_ms")
extra_kib=$((ours_kib - empty_kib))
calls_met=$([[ $ours_reads == 1 && $ours_writes == 1 ]] && echo met || echo MISSED)

printf '%-24s %14s %14s %10s %s\n' "measure" "rovnice" "empty C" "ratio" "target"
printf '%-24s %14s %14s %10s %s %s\n' "instructions (Ir)" "$ours_ir" "$empty_ir" "$ir_ratio" "<= 1.5" "$(verdict "$ir_ratio" 1.5)"
printf '%-24s %14s %14s %10s %s %s\n' "wall ms (median, spawn)" "$ours_ms" "$empty_ms" "$time_ratio" "<= 1.3" "$(verdict "$time_ratio" 1.3)"
printf '%-24s %14s %14s %10s %s %s\n' "peak memory KiB" "$ours_kib" "$empty_kib" "+$extra_kib" "<= +1024" "$(verdict "$extra_kib" 1024)"
printf '%-24s %14s %14s %10s %s %s\n' "read / write calls" "$ours_reads / $ours_writes" "$empty_reads / $empty_writes" "" "1 / 1" "$calls_met"
