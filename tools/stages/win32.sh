#!/usr/bin/env bash
# 32-bit Windows: the console program built with mingw-w64, then the end-to-end
# cases through the native runner against rovnice.exe under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$root/build-win32
runner=${ROVNICE_E2E_RUNNER:-$root/build/tests/e2e/rovnice_e2e}
jobs=$(nproc)

for tool in i686-w64-mingw32-g++ wine wineboot wineserver; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (bash .ci/install-deps)"
    exit 0
  fi
done

# There is no GoogleTest for mingw here: the unit tests run in the other builds.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DROVNICE_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-i686.cmake"
cmake --build "$build" -j"$jobs"

exe=$build/rovnice.exe
file "$exe" | grep -q 'PE32 executable (console) Intel 80386' ||
  { echo "rovnice.exe is not a 32-bit console program"; exit 1; }
# The runtime is linked in: only the system's own DLLs may be imported.
for dll in $(i686-w64-mingw32-objdump -p "$exe" | awk '/DLL Name/ {print toupper($3)}'); do
  case "$dll" in
    KERNEL32.DLL | MSVCRT.DLL | NTDLL.DLL | USER32.DLL | ADVAPI32.DLL) ;;
    *) echo "rovnice.exe needs $dll beside it"; exit 1 ;;
  esac
done

# Wine runs 32-bit Linux programs; a kernel without 32-bit support needs qemu-i386,
# and Wine under qemu takes minutes a run: there the cases run only on request.
if { [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] || ! /usr/lib/wine/wine --version >/dev/null 2>&1; } &&
   [ "${ROVNICE_WIN32_EMULATED:-0}" != 1 ]; then
  echo "skipped the cases: this kernel runs no 32-bit programs (ROVNICE_WIN32_EMULATED=1 runs Wine under qemu-i386)"
  exit 0
fi
bash "$root/.ci/enable-i386"

export WINEDEBUG=-all
export WINEPREFIX=$build/wineprefix
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ ! -e "$WINEPREFIX/system.reg" ] || [ -e "$WINEPREFIX/.incomplete" ]; then
  mkdir -p "$WINEPREFIX"
  touch "$WINEPREFIX/.incomplete"
  started=$(date +%s)
  # Under emulation wineboot may answer nonzero after a complete set-up.
  wineboot -i >/dev/null 2>&1 || echo "wineboot ended with $?"
  wineserver -w
  [ -e "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix made"; exit 1; }
  rm -f "$WINEPREFIX/.incomplete"
  echo "Wine prefix made in $(( $(date +%s) - started )) s"
fi
# One server for all the runs.
wineserver -p

ROVNICE_COMMAND="wine $exe" ROVNICE_PLATFORM=windows \
  ROVNICE_E2E_TIMEOUT="${ROVNICE_E2E_TIMEOUT:-120}" "$runner"
