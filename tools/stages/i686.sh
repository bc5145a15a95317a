#!/usr/bin/env bash
# Linux i686: cross build (static), every unit and differential test, then the
# end-to-end cases through the native runner and random dialogues against the native
# program. This is the build with 32-bit addresses and no 128-bit integers, as the
# Windows program has, so those paths run on every run. Where the kernel runs 32-bit
# programs itself they run as they are, and the differential tests compare with the
# processor's own x87 unit; elsewhere qemu-i386 is named on every command (a binfmt
# entry may or may not be there) and the reference is qemu's emulation of the unit.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/stages/lib/common.sh

require_tools i686-linux-gnu-g++ qemu-i386 jq

# The compiler must give the 32-bit shapes, or this stage proves nothing more than
# the native one: 4-byte pointers and no 128-bit integer (so WideInteger's portable
# forms are the ones the product is built with).
predefined=$(i686-linux-gnu-g++ -dM -E -x c++ /dev/null)
if ! grep -q '^#define __SIZEOF_POINTER__ 4$' <<<"$predefined" ||
   grep -q '__SIZEOF_INT128__' <<<"$predefined"; then
  echo "i686-linux-gnu-g++ does not build for 32-bit x86 without 128-bit integers"
  exit 1
fi

# Natively only when no binfmt entry would hand the program to qemu-i386 anyway.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'int main(void) { return 42; }' >"$probe/probe.c"
i686-linux-gnu-gcc -static -o "$probe/probe" "$probe/probe.c"
native=OFF
if ! i386_through_qemu; then
  status=0; "$probe/probe" 2>/dev/null || status=$?
  [ "$status" -eq 42 ] && native=ON
fi
if [ "$native" = ON ]; then
  run=(); echo "32-bit programs run natively here: no emulator, the processor's x87 unit as reference"
else
  run=(qemu-i386); echo "32-bit programs run under qemu-i386 here"
fi

# long double is the x87 format here too, so the differential tests run.
test_linux_cross "$PWD/build-i686" i686-linux-gnu.cmake 'ELF 32-bit LSB executable, Intel 80386.*statically linked' \
  -DROVNICE_I686_NATIVE="$native" -- "${run[@]}"
