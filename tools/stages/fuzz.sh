#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy
# of its seed corpus. A crash, a broken property, a leak or a sanitizer report fails
# the stage; the input that caused it is kept in the work folder and printed.
# ROVNICE_FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${ROVNICE_FUZZ_DIR:-build-fuzz}
seconds=${ROVNICE_FUZZ_SECONDS:-60}
work=${ROVNICE_FUZZ_WORK:-$dir/work}

source tools/stages/lib/common.sh
require_tools clang++-14
require_build "clang++-14 has no libFuzzer (libclang-rt-14-dev; bash .ci/install-deps)" clang++-14 -fsanitize=fuzzer \
  <<<'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'

CXX=clang++-14 cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROVNICE_WERROR=ON -DROVNICE_FUZZ=ON \
  -DROVNICE_TESTS=OFF -DROVNICE_STATIC=OFF
cmake --build "$dir" -j"$(nproc)" --target fuzz_parse_real fuzz_format_fixed fuzz_dialogue fuzz_case_file

# target and its largest input
targets=("parse_real 64" "format_fixed 14" "dialogue 512" "case_file 8192")

# fuzz_target TARGET MAXLEN: one target for its time on a fresh copy of its seeds,
# with what it says in $work/TARGET.out; fails when it found something.
fuzz_target() {
  local target=$1 maxlen=$2 corpus=$work/$1 artifact
  rm -rf "$corpus" && mkdir -p "$corpus"
  cp fuzz/corpus/"$target"/* "$corpus"/
  # The case reader starts from the kit's own case files too.
  [ "$target" = case_file ] && cp conform/cases/* "$corpus"/
  {
    echo "-- $target: ${seconds}s"
    local status=0
    "$dir"/fuzz/fuzz_"$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$work/$target-" "$corpus" 2>"$work/$target.log" || status=1
    if [ "$status" -ne 0 ]; then
      tail -n 60 "$work/$target.log"
      for artifact in "$work/$target"-*; do
        if [ -e "$artifact" ]; then
          echo "input kept in $artifact:"
          od -c "$artifact" | head -n 20
        fi
      done
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$work/$target.log" || true
    return "$status"
  } >"$work/$target.out"
}

# Each fuzzer keeps one core busy: as many at once as there are cores, each still
# for its whole time.
failed=0 running=0
for entry in "${targets[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  read -r target maxlen <<<"$entry"
  fuzz_target "$target" "$maxlen" &
  running=$((running + 1))
done
for ((; running > 0; running--)); do wait -n || failed=1; done
for entry in "${targets[@]}"; do cat "$work/${entry%% *}.out"; done
exit "$failed"
