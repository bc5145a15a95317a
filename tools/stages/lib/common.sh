# Sourced by the stages: what they share.

# skip REASON...: ends the stage as one that cannot run here (tools/test-all counts
# exit 77 as skipped and shows the reason).
skip() {
  echo "skipped: $*"
  exit 77
}

# require_tools TOOL...: skips the stage when a tool is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (bash .ci/install-deps)"
  done
}

# require_build REASON COMPILER ARGS... <SOURCE: skips the stage with REASON when
# COMPILER cannot build the C++ program on standard input with ARGS (a run-time
# library that comes in a package of its own, say).
require_build() {
  local reason=$1 probe built=0
  shift
  probe=$(mktemp -d)
  "$@" -x c++ - -o "$probe/probe" 2>/dev/null || built=$?
  rm -rf "$probe"
  [ "$built" -eq 0 ] || skip "$reason"
}

# i386_through_qemu: whether a binfmt entry hands 32-bit x86 programs to qemu-i386
# (.ci/install-deps makes one where the kernel does not run them itself).
i386_through_qemu() {
  grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386
}

# count_tests LABEL JSON...: one line of counts from the files that GoogleTest's
# --gtest_output=json wrote, and the names (the first twelve) of the tests that
# skipped themselves, each saying why in the log, or that the build disabled. A file
# that is missing or empty is a program that crashed or was killed before it wrote
# one: it counts as one failure.
count_tests() {
  local label=$1 file written=() lost=0
  shift
  for file in "$@"; do
    if [ -s "$file" ]; then written+=("$file"); else lost=$((lost + 1)); fi
  done
  jq -rn --arg title "$label" --argjson lost "$lost" '
    def names: map("\(.classname).\(.name)")
      | if length > 12 then .[:12] + ["and \(length - 12) more"] else . end | join(" ");
    [inputs | .testsuites[] | .testsuite[]] as $all
    | ($all | map(select(.result == "SUPPRESSED"))) as $disabled
    | ($all | map(select(.result != "SUPPRESSED"))) as $tests
    | ($tests | map(select(.failures)) | length) as $failed
    | ($tests | map(select(.result == "SKIPPED" and (.failures | not)))) as $skipped
    | "\($title): \($tests | length - $failed - ($skipped | length)) passed, \($failed + $lost) failed, \($skipped | length) skipped"
      + if $lost > 0 then " (\($lost) program(s) ended without a report)" else "" end
      + if ($disabled | length) > 0 then ", \($disabled | length) disabled in this build" else "" end
      + if ($skipped | length) > 0 then "\n  skipped: " + ($skipped | names) else "" end
      + if ($disabled | length) > 0 then "\n  disabled: " + ($disabled | names) else "" end
  ' "${written[@]}" </dev/null
}

# run_cases LABEL [RUNNER ARGUMENTS...]: the end-to-end runner against ROVNICE_COMMAND
# in SHARDS runners at once; their logs, then one count, and the starts that the
# runner tried again (Wine's: WineEndedTheStart and RetryNote in
# conform/core/CaseCheck.h). Two runners a core unless SHARDS says otherwise: many
# cases spend their time waiting (input sent late, a pause, the end of a pipe), so
# one runner leaves the cores idle.
run_cases() {
  local label=$1 runner=${ROVNICE_E2E_RUNNER:-$PWD/build/tests/e2e/rovnice_e2e}
  local shards=${SHARDS:-$(($(nproc) * 2))} logs status=0 i reports=()
  shift
  logs=$(mktemp -d)
  for ((i = 0; i < shards; i++)); do
    reports+=("$logs/$i.json")
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
      "$runner" --gtest_brief=1 --gtest_output="json:$logs/$i.json" "$@" >"$logs/$i.log" 2>&1 &
  done
  for ((i = 0; i < shards; i++)); do wait -n || status=1; done
  cat "$logs"/*.log
  count_tests "$label" "${reports[@]}"
  echo "  starts retried: $(cat "$logs"/*.log | grep -c '^retried: ' || true)"
  rm -rf "$logs"
  return $status
}

# test_other_build LABEL PLATFORM DIALOGUES COMMAND...: another build's program
# through the suite. COMMAND is what starts it (an emulator's words, then the program
# file). Every end-to-end case, then the same cases under every handle variant
# (rovnice_e2e --variants), the failure report's exact offset where the program is a
# machine-code file, and DIALOGUES random dialogues against the native program.
# PLATFORM picks the values and cases of conform/cases/platform.values. The caller may
# set the runner's ROVNICE_E2E_TIMEOUT (30 s here), ROVNICE_WINDOWS_PARENT and
# ROVNICE_STDERR_NOISE, SHARDS, and NO_VARIANTS (why the variants do not run).
test_other_build() {
  local label=$1 platform=$2 dialogues=$3 started=$SECONDS
  shift 3
  local program=${*: -1} status=0
  export ROVNICE_COMMAND="$*" ROVNICE_PLATFORM=$platform
  export ROVNICE_E2E_TIMEOUT=${ROVNICE_E2E_TIMEOUT:-30}
  run_cases "$label: cases" || status=1
  if [ -n "${NO_VARIANTS:-}" ]; then
    echo "$label: handle variants not run: $NO_VARIANTS"
  else
    run_cases "$label: handle variants" --variants || status=1
  fi
  case "$(file -b "$program")" in
    ELF* | PE32*) tools/check-report-offset "$program" "${@:1:$#-1}" || status=1 ;;
  esac
  tools/cross-check "$dialogues" "$@" || status=1
  echo "$label: cases, variants and $dialogues dialogues in $((SECONDS - started)) s"
  unset ROVNICE_COMMAND ROVNICE_PLATFORM
  return $status
}

# test_linux_cross BUILD_DIR TOOLCHAIN FILE_PATTERN [CMAKE_ARGS...] -- [RUN...]:
# cross-builds everything in BUILD_DIR with TOOLCHAIN (a file in cmake/toolchains),
# checks with `file` that the program is what FILE_PATTERN says, runs the unit and
# differential tests and the build's own rovnice-conform with its core's tests (the
# tool its package ships), then test_other_build. RUN (an emulator, or nothing) starts
# each program of the build.
test_linux_cross() {
  local build=$1 toolchain=$2 pattern=$3
  shift 3
  local configure=()
  while [ "$#" -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
  [ "$#" -gt 0 ] && shift
  local run=("$@")
  local root=$PWD jobs
  jobs=$(nproc)

  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROVNICE_WERROR=ON "${configure[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain"
  cmake --build "$build" -j"$jobs"
  file "$build/rovnice" | grep -q "$pattern" ||
    { echo "$build/rovnice is not what $toolchain builds ($pattern)"; return 1; }

  # Where long double is not the x87 format, the differential tests report
  # themselves skipped.
  ctest --test-dir "$build" --output-on-failure -j"$jobs" -L 'unit|differential|conform'

  test_other_build "$(basename "$build")/rovnice" linux "${ROVNICE_CROSS_COUNT:-500}" "${run[@]}" "$build/rovnice"
}
