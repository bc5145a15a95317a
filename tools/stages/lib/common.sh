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

# test_linux_cross BUILD_DIR TOOLCHAIN FILE_PATTERN [CMAKE_ARGS...] -- [RUN...]:
# cross-builds everything in BUILD_DIR with TOOLCHAIN (a file in cmake/toolchains),
# checks with `file` that the program is what FILE_PATTERN says, runs the unit and
# differential tests, the end-to-end cases (as they are, then under every handle
# variant), the failure report's exact offset, and random dialogues against the
# native program. RUN (an emulator, or nothing) starts each program of the build.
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

  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROVNICE_WERROR=ON "${configure[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain"
  cmake --build "$build" -j"$jobs"
  file "$build/rovnice" | grep -q "$pattern" ||
    { echo "$build/rovnice is not what $toolchain builds ($pattern)"; return 1; }

  # Where long double is not the x87 format, the differential tests report
  # themselves skipped.
  ctest --test-dir "$build" --output-on-failure -j"$jobs" -L 'unit|differential'

  ROVNICE_COMMAND="${run[*]} $build/rovnice" ROVNICE_PLATFORM=linux \
    ROVNICE_E2E_TIMEOUT="${ROVNICE_E2E_TIMEOUT:-30}" "$runner"
  # The same cases under every set-up of stdin and stdout that must not change a byte.
  ROVNICE_COMMAND="${run[*]} $build/rovnice" ROVNICE_PLATFORM=linux \
    ROVNICE_E2E_TIMEOUT="${ROVNICE_E2E_TIMEOUT:-30}" "$runner" --variants

  # The failure report's offset, exactly the one this build's program file gives.
  tools/check-report-offset "$build/rovnice" "${run[@]}"

  # Beyond the cases: random dialogues give the native program's very bytes.
  tools/cross-check "${ROVNICE_CROSS_COUNT:-500}" "${run[@]}" "$build/rovnice"
}
