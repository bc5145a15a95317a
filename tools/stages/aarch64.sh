#!/usr/bin/env bash
# Linux aarch64: cross build (static), every unit test under qemu-aarch64, then the
# end-to-end cases through the native runner against the aarch64 program.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/build-aarch64
runner=${ROVNICE_E2E_RUNNER:-$root/build/tests/e2e/rovnice_e2e}
jobs=$(nproc)

for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (bash .ci/install-deps)"
    exit 77
  fi
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake"
cmake --build "$build" -j"$jobs"
file "$build/rovnice" | grep -q 'ARM aarch64.*statically linked' ||
  { echo "build-aarch64/rovnice is not a static aarch64 program"; exit 1; }

# The cases that need the x87 unit report themselves skipped here.
ctest --test-dir "$build" --output-on-failure -j"$jobs" -L 'unit|differential'

ROVNICE_COMMAND="qemu-aarch64 $build/rovnice" ROVNICE_PLATFORM=linux \
  ROVNICE_E2E_TIMEOUT="${ROVNICE_E2E_TIMEOUT:-30}" "$runner"

# Beyond the cases: random dialogues give the native program's very bytes.
tools/cross-check "${ROVNICE_CROSS_COUNT:-500}" qemu-aarch64 "$build/rovnice"
