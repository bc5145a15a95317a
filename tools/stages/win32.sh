#!/usr/bin/env bash
# Windows: the 32-bit console program our users run (build-win32/rovnice.exe,
# mingw-w64 i686), checked for its form and run under 32-bit Wine through the
# end-to-end cases and random dialogues against the native program. Beside it the
# same sources built as a 64-bit program (build-win64) run the whole suite under
# 64-bit Wine: the same Win32 services and the same software arithmetic at native
# speed on any kernel. Where the kernel cannot run 32-bit programs itself, they start
# through qemu-i386 (.ci/install-deps registers it); then only rovnice.exe's own
# process is emulated, as the prefix and Wine's services are 64-bit.
#
# Both programs also run their unit tests under Wine, the Win32 layer's on real
# files, pipes and consoles, and the cases of a Windows parent (tests/windows).
#
# Environment: ROVNICE_CROSS_COUNT (dialogues for the 64-bit program, 300),
# ROVNICE_CROSS32_COUNT (for the 32-bit one: 300, or 40 under emulation),
# ROVNICE_WIN32_FILTER (a --gtest_filter for the 32-bit run, for quick local runs).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
runner=${ROVNICE_E2E_RUNNER:-$root/build/tests/e2e/rovnice_e2e}
jobs=$(nproc)

source tools/stages/lib/common.sh
require_tools i686-w64-mingw32-g++ x86_64-w64-mingw32-g++
wine32=/usr/lib/wine/wine
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wine64" ] || skip "64-bit Wine is not installed (bash .ci/install-deps)"

# The unit-test programs, each run once under Wine (the differential tests stay with
# the Linux builds: under Wine they take minutes).
unit_tests=(platform_tests console_tests errors_tests app_tests)

build_windows() {  # build_windows DIR SOURCE TOOLCHAIN [CMAKE ARGUMENTS...] [-- TARGETS...]
  local dir=$1 source=$2 toolchain=$3 configure=() targets=()
  shift 3
  while [ "$#" -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
  [ "$#" -gt 0 ] && shift
  for target in "$@"; do targets+=(--target "$target"); done
  cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DROVNICE_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain.cmake" "${configure[@]}" >/dev/null
  cmake --build "$dir" -j"$jobs" "${targets[@]}"
}
# The program users get keeps mingw-w64's default thread model; GoogleTest needs the
# posix one, so the 32-bit unit tests have a build of their own, and the 64-bit
# program is built with them.
build_windows build-win32 . mingw-w64-i686 -DROVNICE_TESTS=OFF
build_windows build-win32/unit-tests . mingw-w64-i686 -DROVNICE_MINGW_THREADS=posix -- "${unit_tests[@]}"
build_windows build-win64 . mingw-w64-x86_64 -DROVNICE_MINGW_THREADS=posix -- rovnice "${unit_tests[@]}"
# The launcher that starts a program as a Windows parent does.
build_windows build-win64/test-tools tests/windows mingw-w64-x86_64
launcher=$root/build-win64/test-tools/windows-parent.exe

exe32=$root/build-win32/rovnice.exe
exe64=$root/build-win64/rovnice.exe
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

# One prefix for both programs, a 64-bit one, made and served by the native 64-bit
# Wine; no Mono or Gecko prompts, no menu entries, no debugger.
export WINEDEBUG=-all
export WINEPREFIX=$root/build-win64/wineprefix
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
# Under qemu-i386 (7.2) Wine's start-up reserves the address space by trial, and each
# mmap that misses costs a search through the emulated space: about 35 s of emulation
# per start with the usual 4 GiB, 3 s with 2 GiB + 16 MiB (with 2 GiB + 1 MiB or less
# Wine does not start). A kernel that runs 32-bit programs itself ignores this.
export QEMU_RESERVED_VA=0x81000000
trap '"$wineserver" -k 2>/dev/null || true' EXIT
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  started=$(date +%s)
  "$wine64" wineboot -i >/dev/null 2>&1 || echo "wineboot ended with $?"
  "$wineserver" -w
  [ -e "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix made"; exit 1; }
  echo "Wine prefix made in $(( $(date +%s) - started )) s"
fi
# One server for all the runs; a server left running on this prefix (by a run that was
# killed) would refuse a second one.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
"$wineserver" -p
# An unhandled failure asks the last-chance filter, which starts the debugger that
# the AeDebug key names. A name that is no program lets it answer at once, without
# starting a process (one more emulated 32-bit start otherwise); for the filter's
# answer that is the same as a debugger that does not come.
for view in 64 32; do
  "$wine64" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
    /v Debugger /d no-debugger /f /reg:$view >/dev/null
done

windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

# count_results LABEL TOTALS LOG...: shows the logs (without the CR of a Windows
# program's line ends) and closes with one count, in one reading. TOTALS 0: counts
# the lines of single tests, which end with their time (the closing lists do not);
# 1: adds up the totals of programs that say only those and their failures
# (--gtest_brief).
count_results() {
  local label=$1 totals=$2
  shift 2
  awk -v label="$label" -v totals="$totals" '
    { sub(/\r$/, ""); print }
    /^\[  FAILED  \] .*\([0-9]* ms\)$/ { failed++ }
    /^retried: / { retried++ }
    totals == 0 && /^\[       OK \]/ { passed++ }
    totals == 0 && /^\[  SKIPPED \] .*\([0-9]* ms\)$/ { skipped++ }
    totals == 1 && /^\[  PASSED  \] [0-9]+ tests?\.$/ { passed += $4 }
    totals == 1 && /^\[  SKIPPED \] [0-9]+ tests?, listed below:$/ { skipped += $4 }
    END {
      printf "%s: %d passed, %d failed, %d skipped", label, passed, failed, skipped
      if (totals == 0) printf " (%d starts retried)", retried
      printf "\n"
    }
  ' "$@"
}

# run_unit_tests LABEL WINE DIR [FILTER]: the unit-test programs of the build in DIR.
run_unit_tests() {
  local label=$1 wine=$2 dir=$3 filter=${4:-*} logs status=0 program
  logs=$(mktemp -d)
  for program in "${unit_tests[@]}"; do
    echo "== $program.exe" >"$logs/$program"
    # A fault that makes a write loop for ever must not hold up the stage.
    timeout 300 "$wine" "$dir/tests/$program.exe" --gtest_brief=1 --gtest_filter="$filter" \
      </dev/null >>"$logs/$program" 2>&1 || { echo "$program.exe ended with $?" >>"$logs/$program"; status=1; }
  done
  count_results "$label" 1 "$logs"/*
  rm -rf "$logs"
  return $status
}

# run_cases LABEL SHARDS WINE EXE [RUNNER ARGUMENTS...]: the end-to-end cases in
# SHARDS runners at once; each case's line in the logs, then one count.
run_cases() {
  local label=$1 shards=$2 wine=$3 exe=$4 logs status=0 i
  shift 4
  logs=$(mktemp -d)
  for ((i = 0; i < shards; i++)); do
    GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i \
      ROVNICE_COMMAND="$wine $exe" ROVNICE_NULL_HANDLES="$wine64 $launcher $(windows_path "$exe")" \
      ROVNICE_PLATFORM=windows ROVNICE_STDERR_NOISE="wine: " "$runner" "$@" >"$logs/$i" 2>&1 &
  done
  for ((i = 0; i < shards; i++)); do wait -n || status=1; done
  count_results "$label" 0 "$logs"/*
  rm -rf "$logs"
  return $status
}

echo "== build-win64/rovnice.exe under 64-bit Wine: unit tests, every case"
started=$(date +%s)
run_unit_tests "64-bit unit tests" "$wine64" build-win64
ROVNICE_E2E_TIMEOUT=${ROVNICE_E2E_TIMEOUT:-60} run_cases "64-bit rovnice.exe" 1 "$wine64" "$exe64"
tools/check-report-offset "$exe64" "$wine64"
ROVNICE_PLATFORM=windows tools/cross-check "${ROVNICE_CROSS_COUNT:-300}" "$wine64" "$exe64"
echo "64-bit unit tests, cases and dialogues in $(( $(date +%s) - started )) s"

echo "== build-win32/rovnice.exe under 32-bit Wine"
# The 64-bit part has passed by now (a failure ends the stage): say so beside the skip,
# so that the stage's closing line shows both.
"$wine32" --version >/dev/null 2>&1 ||
  skip "the 32-bit part: 32-bit programs do not start here, so the real rovnice.exe did not run" \
    "(bash .ci/install-deps); the 64-bit part passed: unit tests, every case, dialogues"
if i386_through_qemu; then
  echo "32-bit programs start through qemu-i386: a few seconds of emulation each"
  # Wine's console delivers Ctrl+C by a signal that qemu-i386 does not survive (any
  # 32-bit console program ends by SIGSEGV there); the 64-bit run above has the case.
  filter=${ROVNICE_WIN32_FILTER:--output_channel.interrupt_while_waiting}
  shards=$jobs cross32=${ROVNICE_CROSS32_COUNT:-40} timeout=120
else
  filter=${ROVNICE_WIN32_FILTER:-*}
  shards=1 cross32=${ROVNICE_CROSS32_COUNT:-300} timeout=60
fi
started=$(date +%s)
# Two Real80 tables hand a signalling NaN over as a double, which the 32-bit build of
# the tests copies through the x87 unit (fldl, fstpl): it arrives quieted, before
# the code under test sees it. The i686 Linux stage runs them.
run_unit_tests "32-bit unit tests" "$wine32" build-win32/unit-tests \
  '-WidenToReal80.ExactIncluding*:Real80FaultHook.EachOperatorDeliversItsFault'
echo "32-bit unit tests in $(( $(date +%s) - started )) s"
started=$(date +%s)
ROVNICE_E2E_TIMEOUT=${ROVNICE_E2E_TIMEOUT:-$timeout} \
  run_cases "32-bit rovnice.exe" "$shards" "$wine32" "$exe32" --gtest_filter="$filter"
tools/check-report-offset "$exe32" "$wine32"
echo "32-bit cases in $(( $(date +%s) - started )) s"

# Beyond the cases: random dialogues give the native program's very bytes.
started=$(date +%s)
ROVNICE_PLATFORM=windows tools/cross-check "$cross32" "$wine32" "$exe32"
echo "32-bit dialogues in $(( $(date +%s) - started )) s"
