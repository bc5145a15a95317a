#!/usr/bin/env bash
# Linux aarch64: cross build (static), every unit test under qemu-aarch64, then the
# end-to-end cases through the native runner against the aarch64 program, and random
# dialogues against the native program.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/stages/lib/common.sh

require_tools aarch64-linux-gnu-g++ qemu-aarch64 jq
test_linux_cross "$PWD/build-aarch64" aarch64-linux-gnu.cmake 'ARM aarch64.*statically linked' -- qemu-aarch64
