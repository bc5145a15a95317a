#!/usr/bin/env bash
# Windows: the 32-bit console program our users run, built with mingw-w64 and
# checked for its form; then the end-to-end cases through the native runner under
# Wine. A kernel without 32-bit support cannot run 32-bit Wine at a usable speed
# (it needs qemu-i386, minutes per start), so there the same sources built as a
# 64-bit Windows program stand in, run by 64-bit Wine: the same Win32 services, the
# same software arithmetic, the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
runner=${ROVNICE_E2E_RUNNER:-$root/build/tests/e2e/rovnice_e2e}
jobs=$(nproc)

for tool in i686-w64-mingw32-g++ x86_64-w64-mingw32-g++; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (bash .ci/install-deps)"
    exit 0
  fi
done

build_windows() {  # build_windows DIR TOOLCHAIN
  # There is no GoogleTest for mingw here: the unit tests run in the other builds.
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Release -DROVNICE_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$2.cmake" >/dev/null
  cmake --build "$1" -j"$jobs"
}
build_windows build-win32 mingw-w64-i686
build_windows build-win64 mingw-w64-x86_64

exe32=$root/build-win32/rovnice.exe
file "$exe32" | grep -q 'PE32 executable (console) Intel 80386' ||
  { echo "rovnice.exe is not a 32-bit console program"; exit 1; }
# The runtime is linked in: only the system's own DLLs may be imported.
for dll in $(i686-w64-mingw32-objdump -p "$exe32" | awk '/DLL Name/ {print toupper($3)}'); do
  case "$dll" in
    KERNEL32.DLL | MSVCRT.DLL | NTDLL.DLL | USER32.DLL | ADVAPI32.DLL) ;;
    *) echo "rovnice.exe needs $dll beside it"; exit 1 ;;
  esac
done
echo "build-win32/rovnice.exe: $(file -b "$exe32")"

# Which Wine runs the suite: 32-bit where this kernel runs 32-bit programs itself.
# (32-bit programs that only start through qemu-i386's binfmt entry count as not running.)
emulated() { grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386; }
if ! emulated && /usr/lib/wine/wine --version >/dev/null 2>&1 && [ -z "${ROVNICE_WIN64_ONLY:-}" ]; then
  wine=/usr/lib/wine/wine; wineserver=/usr/lib/wine/wineserver32
  exe=$exe32; prefix=$root/build-win32/wineprefix
elif [ -x /usr/lib/wine/wine64 ]; then
  wine=/usr/lib/wine/wine64; wineserver=/usr/lib/wine/wineserver64
  exe=$root/build-win64/rovnice.exe; prefix=$root/build-win64/wineprefix
  echo "32-bit programs do not run natively here: the end-to-end cases run build-win64/rovnice.exe under 64-bit Wine"
else
  echo "skipped: no Wine that runs here (bash .ci/install-deps)"
  exit 0
fi

export WINEDEBUG=-all
export WINEPREFIX=$prefix
# No Mono or Gecko prompts, no menu entries, and no debugger: an unhandled failure
# asks the last-chance filter, which must answer without starting winedbg.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
trap '"$wineserver" -k 2>/dev/null || true' EXIT
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  started=$(date +%s)
  "$wine" wineboot -i >/dev/null 2>&1 || echo "wineboot ended with $?"
  "$wineserver" -w
  [ -e "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix made"; exit 1; }
  echo "Wine prefix made in $(( $(date +%s) - started )) s"
fi
# One server for all the runs.
"$wineserver" -p

# Wine itself says "wine: ..." on the program's standard error when a failure
# goes unhandled; those lines are not the program's.
ROVNICE_COMMAND="$wine $exe" ROVNICE_PLATFORM=windows ROVNICE_STDERR_NOISE="wine: " \
  ROVNICE_E2E_TIMEOUT="${ROVNICE_E2E_TIMEOUT:-60}" "$runner"

# Beyond the cases: random dialogues give the native program's very bytes.
tools/cross-check "${ROVNICE_CROSS_COUNT:-300}" "$wine" "$exe"
