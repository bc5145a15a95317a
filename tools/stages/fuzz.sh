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
cmake --build "$dir" -j"$(nproc)" --target fuzz_parse_real fuzz_format_fixed fuzz_dialogue

# target and its largest input
targets=("parse_real 64" "format_fixed 14" "dialogue 512")
failed=0
for entry in "${targets[@]}"; do
  read -r target maxlen <<<"$entry"
  corpus=$work/$target
  rm -rf "$corpus" && mkdir -p "$corpus"
  cp fuzz/corpus/"$target"/* "$corpus"/
  echo "-- $target: ${seconds}s"
  if ! "$dir"/fuzz/fuzz_"$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$work/$target-" "$corpus" 2>"$work/$target.log"; then
    failed=1
    tail -n 60 "$work/$target.log"
    for artifact in "$work/$target"-*; do
      if [ -e "$artifact" ]; then
        echo "input kept in $artifact:"
        od -c "$artifact" | head -n 20
      fi
    done
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$work/$target.log" || true
done
exit "$failed"
