# Sourced by the Windows stage: the mingw-w64 builds and one Wine prefix and server.

wine32=/usr/lib/wine/wine
wine64=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

# build_windows DIR SOURCE TOOLCHAIN [CMAKE ARGUMENTS...] [-- TARGETS...]: a Release
# build with warnings as errors by cmake/toolchains/TOOLCHAIN.cmake.
build_windows() {
  local dir=$1 source=$2 toolchain=$3 configure=() targets=() target
  shift 3
  while [ "$#" -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
  [ "$#" -gt 0 ] && shift
  for target in "$@"; do targets+=(--target "$target"); done
  cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DROVNICE_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$toolchain.cmake" "${configure[@]}" >/dev/null
  cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
}

# check_console_program EXE: a 32-bit console program that imports only the
# system's own DLLs (the runtime is linked in).
check_console_program() {
  local exe=$1 dll
  file "$exe" | grep -q 'PE32 executable (console) Intel 80386' ||
    { echo "$exe is not a 32-bit console program"; return 1; }
  for dll in $(i686-w64-mingw32-objdump -p "$exe" | awk '/DLL Name/ {print toupper($3)}'); do
    case "$dll" in
      KERNEL32.DLL | MSVCRT.DLL | NTDLL.DLL | USER32.DLL | ADVAPI32.DLL) ;;
      *) echo "$exe needs $dll beside it"; return 1 ;;
    esac
  done
  echo "$exe: $(file -b "$exe")"
}

windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

# start_wine PREFIX: one 64-bit prefix for both programs, made and served by the
# native 64-bit Wine, and one server for every run until the stage ends; no Mono or
# Gecko prompts, no menu entries, no debugger.
start_wine() {
  export WINEDEBUG=-all WINEPREFIX=$1
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
  # Under qemu-i386 (7.2) Wine's start-up reserves the address space by trial, and
  # each mmap that misses costs a search through the emulated space: about 35 s of
  # emulation per start with the usual 4 GiB, 3 s with 2 GiB + 16 MiB (with 2 GiB +
  # 1 MiB or less Wine does not start). A kernel that runs 32-bit programs itself
  # ignores this.
  export QEMU_RESERVED_VA=0x81000000
  # Most of what is left is Wine reserving its address space in 64 KiB pieces, each
  # a search that qemu walks a page at a time: with qemu's page at Wine's own
  # granularity (64 KiB), a start costs about 1.5 s of emulation instead of 3.5 s.
  export QEMU_PAGESIZE=65536
  trap '"$wineserver" -k 2>/dev/null || true' EXIT
  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    local started=$SECONDS
    "$wine64" wineboot -i >/dev/null 2>&1 || echo "wineboot ended with $?"
    "$wineserver" -w
    [ -e "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix made"; return 1; }
    echo "Wine prefix made in $((SECONDS - started)) s"
  fi
  # A server left running on this prefix (by a run that was killed) would refuse a
  # second one.
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w
  "$wineserver" -p
  # An unhandled failure asks the last-chance filter, which starts the debugger that
  # the AeDebug key names. A name that is no program lets it answer at once, without
  # starting a process (one more emulated 32-bit start otherwise); for the filter's
  # answer that is the same as a debugger that does not come.
  local view
  for view in 64 32; do
    "$wine64" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
      /v Debugger /d no-debugger /f /reg:$view >/dev/null
  done
}

# run_unit_tests LABEL WINE DIR PROGRAM...: the unit-test programs of the build in
# DIR, each under WINE with a time limit (a fault that makes a test loop for ever
# must not hold up the stage), then one count of them all.
run_unit_tests() {
  local label=$1 wine=$2 dir=$3 logs status=0 program reports=()
  shift 3
  logs=$(mktemp -d)
  for program in "$@"; do
    reports+=("$logs/$program.json")
    echo "== $program.exe"
    timeout "${ROVNICE_UNIT_TIMEOUT:-300}" "$wine" "$dir/tests/$program.exe" --gtest_brief=1 \
      --gtest_output="json:$(windows_path "$logs/$program.json")" </dev/null 2>&1 | tr -d '\r' ||
      { echo "$program.exe ended with ${PIPESTATUS[0]}"; status=1; }
  done
  count_tests "$label" "${reports[@]}"
  rm -rf "$logs"
  return $status
}
