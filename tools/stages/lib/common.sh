# Sourced by the stages: what they share.

# require_tools TOOL...: ends the stage as skipped (exit 77) when a tool is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed (bash .ci/install-deps)"
      exit 77
    fi
  done
}

# test_linux_cross BUILD_DIR TOOLCHAIN FILE_PATTERN [CMAKE_ARGS...] -- [RUN...]:
# cross-builds everything in BUILD_DIR with TOOLCHAIN (a file in cmake/toolchains),
# checks with `file` that the program is what FILE_PATTERN says, runs the unit and
# differential tests, the end-to-end cases and random dialogues against the native
# program. RUN (an emulator, or nothing) starts each program of the build.
test_linux_cross() {
  local build=$1 toolchain=$2 pattern=$3
  shift 3
  local configure=()
  while [ "$#" -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
  [ "$#" -gt 0 ] && shift
  local run=("$@")
  local root=$PWD jobs
  jobs=$(nproc)
  local runner=${ROVNICE_E2E_RUNNER:-$root/build/tests/e2e/rovnice_e2e}

  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "${configure[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain"
  cmake --build "$build" -j"$jobs"
  file "$build/rovnice" | grep -q "$pattern" ||
    { echo "$build/rovnice is not what $toolchain builds ($pattern)"; return 1; }

  # Where long double is not the x87 format, the differential tests report
  # themselves skipped.
  ctest --test-dir "$build" --output-on-failure -j"$jobs" -L 'unit|differential'

  ROVNICE_COMMAND="${run[*]} $build/rovnice" ROVNICE_PLATFORM=linux \
    ROVNICE_E2E_TIMEOUT="${ROVNICE_E2E_TIMEOUT:-30}" "$runner"

  # Beyond the cases: random dialogues give the native program's very bytes.
  tools/cross-check "${ROVNICE_CROSS_COUNT:-500}" "${run[@]}" "$build/rovnice"
}
