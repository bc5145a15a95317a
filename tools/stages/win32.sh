#!/usr/bin/env bash
# Windows: the 32-bit console program our users run (build-win32/rovnice.exe,
# mingw-w64 i686), checked for its form and run under 32-bit Wine through the
# suite. Beside it the same sources built as a 64-bit program (build-win64) run the
# suite under 64-bit Wine: the same Win32 services and the same software arithmetic
# at native speed on any kernel. Where the kernel cannot run 32-bit programs itself,
# they start through qemu-i386 (.ci/install-deps registers it); then only
# rovnice.exe's own process is emulated, as the prefix and Wine's services are 64-bit.
#
# Both builds also run their unit tests under Wine, the Win32 layer's on real files,
# pipes and consoles, and the cases of a Windows parent (conform/windows-parent).
#
# Environment: ROVNICE_CROSS_COUNT (dialogues for the 64-bit program, 300),
# ROVNICE_CROSS32_COUNT (for the 32-bit one: 300, or 40 under emulation),
# ROVNICE_UNIT_TIMEOUT (seconds a unit-test program may run, 300); GoogleTest's own
# GTEST_FILTER picks cases and unit tests for a quick local run.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/stages/lib/common.sh
source tools/stages/lib/windows.sh

require_tools i686-w64-mingw32-g++ x86_64-w64-mingw32-g++ jq
[ -x "$wine64" ] || skip "64-bit Wine is not installed (bash .ci/install-deps)"

# The unit-test programs, each run once under Wine (the differential tests stay with
# the Linux builds: under Wine they take minutes).
unit_tests=(platform_tests console_tests errors_tests app_tests)

# The program users get keeps mingw-w64's default thread model; GoogleTest needs the
# posix one, so the 32-bit unit tests have a build of their own, and the 64-bit
# program is built with them.
build_windows build-win32 . mingw-w64-i686 -DROVNICE_TESTS=OFF
build_windows build-win32/unit-tests . mingw-w64-i686 -DROVNICE_MINGW_THREADS=posix -- "${unit_tests[@]}"
build_windows build-win64 . mingw-w64-x86_64 -DROVNICE_MINGW_THREADS=posix -- rovnice "${unit_tests[@]}"
# The launcher that starts a program as a Windows parent does.
build_windows build-win64/test-tools conform/windows-parent mingw-w64-x86_64
launcher=$PWD/build-win64/test-tools/windows-parent.exe
exe32=$PWD/build-win32/rovnice.exe
exe64=$PWD/build-win64/rovnice.exe
check_console_program "$exe32"

start_wine "$PWD/build-win64/wineprefix"

# test_windows_build LABEL WINE EXE DIALOGUES: the program through the suite, with
# the launcher for the handles that only a Windows parent makes, and Wine's own
# "wine: " lines on standard error left out.
test_windows_build() {
  local label=$1 wine=$2 exe=$3 dialogues=$4
  ROVNICE_WINDOWS_PARENT="$wine64 $launcher $(windows_path "$exe")" ROVNICE_STDERR_NOISE="wine: " \
    test_other_build "$label" windows "$dialogues" "$wine" "$exe"
}

echo "== build-win64/rovnice.exe under 64-bit Wine"
started=$SECONDS
run_unit_tests "64-bit unit tests" "$wine64" build-win64 "${unit_tests[@]}"
ROVNICE_E2E_TIMEOUT=${ROVNICE_E2E_TIMEOUT:-60} \
  test_windows_build "64-bit rovnice.exe" "$wine64" "$exe64" "${ROVNICE_CROSS_COUNT:-300}"
echo "64-bit part in $((SECONDS - started)) s"

echo "== build-win32/rovnice.exe under 32-bit Wine"
# The 64-bit part has passed by now (a failure ends the stage): say so beside the skip,
# so that the stage's closing line shows both.
"$wine32" --version >/dev/null 2>&1 ||
  skip "the 32-bit part: 32-bit programs do not start here, so the real rovnice.exe did not run" \
    "(bash .ci/install-deps); the 64-bit part passed: unit tests, every case, dialogues"
if i386_through_qemu; then
  echo "32-bit programs start through qemu-i386: a few seconds of emulation each"
  # The handle variants go through the same Win32 code as the 64-bit program's, which
  # ran them; here each would cost an emulated start.
  export SHARDS=$(nproc) ROVNICE_E2E_TIMEOUT=${ROVNICE_E2E_TIMEOUT:-120}
  export NO_VARIANTS="every start is emulated here; the 64-bit program ran them"
  cross32=${ROVNICE_CROSS32_COUNT:-40}
else
  export ROVNICE_E2E_TIMEOUT=${ROVNICE_E2E_TIMEOUT:-60}
  cross32=${ROVNICE_CROSS32_COUNT:-300}
fi
started=$SECONDS
run_unit_tests "32-bit unit tests" "$wine32" build-win32/unit-tests "${unit_tests[@]}"
echo "32-bit unit tests in $((SECONDS - started)) s"
test_windows_build "32-bit rovnice.exe" "$wine32" "$exe32" "$cross32"
