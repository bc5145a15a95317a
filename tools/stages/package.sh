#!/usr/bin/env bash
# Packaging: what a Debian or Windows user downloads.
# - The .deb and the Windows zip, each built twice from nothing, in two
#   directories of different names, must be the same bytes (the programs too).
# - lintian has no error and no warning for the .deb (and for the arm64 .deb
#   where the aarch64 compiler is installed); mandoc and man find nothing to say
#   about the manual page.
# - The zip holds rovnice.exe, README.txt and LICENSE.txt, the texts with CR LF;
#   the exe carries its version and manifest and no link time.
# - The runtime archives linked into each program are those whose licences the
#   packages name.
# - The .deb is installed into a scratch root and holds one dialogue there; the
#   rovnice-conform it installs passes every case against the program it installs,
#   and contains every misbehaving program of tests/conform/untrusted_programs_test.sh
#   (under --sandbox too, and the arm64 program under qemu-aarch64 in it where built).
set -euo pipefail
# (pipefail: a grep behind a pipe reads all of its input, so no grep -q there)
cd "$(dirname "$0")/../.."
root=$PWD
work=$root/build-package
jobs=$(nproc)

source tools/stages/lib/common.sh
require_tools cmake cpack lintian mandoc man dpkg dpkg-deb gzip i686-w64-mingw32-g++ i686-w64-mingw32-objdump

# cpack takes the rights of the .deb's own members and of the directories it
# makes from the umask; the same bytes need the same umask.
umask 022
rm -rf "$work"
mkdir -p "$work"
fail() { echo "package: $*" >&2; exit 1; }

version=$(sed -n 's/^project(rovnice VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

# build_package DIR [CMAKE ARGS...]: a release build of what the package holds (the
# program; on Linux rovnice-conform too), packed.
build_package() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DROVNICE_WERROR=ON -DROVNICE_TESTS=OFF "$@" >/dev/null
  cmake --build "$dir" -j"$jobs" >/dev/null
  (cd "$dir" && cpack >/dev/null)
}

# same_bytes FILE1 FILE2: both exist and are equal.
same_bytes() {
  cmp "$1" "$2" || fail "two builds of one commit differ: $1 $2"
  echo "same bytes: $(sha256sum "$1" | cut -c1-64)  ${1##*/}"
}

# linked_archives MAP: the names of the archives that gave members to the program.
linked_archives() {
  sed -n 's|^\(/[^ (]*\.a\)(.*|\1|p' "$1" | xargs -r -n1 basename | sort -u
}

# expect_archives MAP ALLOWED-PATTERN: every runtime archive linked in is one
# whose licence the packages name (our own librovnice_*.a aside).
expect_archives() {
  local archive
  for archive in $(linked_archives "$1"); do
    case $archive in
      librovnice_*.a) ;;
      *) [[ $archive =~ $2 ]] ||
           fail "$archive is linked into the program: name its licence in docs/copyright.in or docs/windows-runtime-notices.txt, then here" ;;
    esac
  done
}

echo "-- Linux .deb, built twice"
deb=rovnice_${version}_amd64.deb
build_package "$work/first"
build_package "$work/the-second-build"
same_bytes "$work/first/$deb" "$work/the-second-build/$deb"
(cd "$work/first" && sha256sum -c --quiet "$deb.sha256") || fail "$deb.sha256 does not match"
expect_archives "$work/first/rovnice.map" '^lib(c|stdc\+\+|gcc|gcc_eh)\.a$'

echo "-- lintian $deb"
# --fail-on is what the exit code means; the output is shown whole.
lintian --fail-on error,warning \
  "$work/first/$deb" || fail "lintian: $deb"

echo "-- the manual pages"
for page in "$work/first/rovnice.1" "$work/first/rovnice-conform.1"; do
  lint=$(mandoc -Tlint "$page" 2>&1) || true
  [ -z "$lint" ] || fail "mandoc -Tlint: $lint"
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || true
  [ -z "$warnings" ] || fail "man --warnings: $warnings"
  grep -q "^\.TH ROVNICE[-A-Z]* 1 [0-9-]* \"rovnice $version\"" "$page" || fail "$page does not carry version $version"
done

echo "-- installed from the .deb into a scratch root"
install_root=$work/installed
admin=$install_root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates"
: >"$admin/status"
dpkg --root="$install_root" --force-not-root --force-script-chrootless --log=/dev/null \
  -i "$work/first/$deb" >/dev/null || fail "dpkg -i into $install_root"
expected=$(printf 'Zadejte a,b:  -2.000\r\n' | od -An -c)
answer=$(printf '2 4\n\n' | "$install_root/usr/bin/rovnice" | od -An -c)
[ "$answer" = "$expected" ] || fail "the installed program answered '2 4' with:$answer"
echo "'2 4' answered with [  -2.000] CR LF"
# The installed rovnice-conform finds its cases from its own folder, and the
# installed program passes every case.
"$install_root/usr/bin/rovnice-conform" --jobs "$jobs" -- "$install_root/usr/bin/rovnice" ||
  fail "rovnice-conform found differences in the installed program"
# untrusted_programs TOOL-ARGUMENTS...: the table of misbehaving programs against the
# installed tool (exit status 77: the part asked for cannot run here, as it says).
untrusted_programs() {
  local status=0
  (cd "$work" && bash "$root/tests/conform/untrusted_programs_test.sh" "$install_root/usr/bin/rovnice-conform" \
    "$install_root/usr/bin/rovnice" "$@") || status=$?
  [ "$status" = 0 ] || [ "$status" = 77 ] || fail "the installed rovnice-conform let a misbehaving program through"
}
untrusted_programs
man -l "$install_root/usr/share/man/man1/rovnice.1.gz" 2>/dev/null | grep 'solve the linear equation' >/dev/null ||
  fail "the installed manual page does not read"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$install_root/usr/share/doc/rovnice/copyright" || fail "no machine-readable copyright file"

if command -v aarch64-linux-gnu-g++ >/dev/null; then
  echo "-- arm64 .deb"
  build_package "$work/arm64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/aarch64-linux-gnu.cmake"
  expect_archives "$work/arm64/rovnice.map" '^lib(c|stdc\+\+|gcc|gcc_eh)\.a$'
  lintian --fail-on error,warning \
    "$work/arm64/rovnice_${version}_arm64.deb" || fail "lintian: arm64 .deb"
  if command -v qemu-aarch64 >/dev/null; then untrusted_programs --emulated qemu-aarch64 "$work/arm64/rovnice"; fi
fi

echo "-- Windows zip, built twice"
zip=rovnice-$version-win32.zip
toolchain=-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchains/mingw-w64-i686.cmake
build_package "$work/win32-first" "$toolchain"
build_package "$work/win32-the-second-build" "$toolchain"
same_bytes "$work/win32-first/rovnice.exe" "$work/win32-the-second-build/rovnice.exe"
same_bytes "$work/win32-first/$zip" "$work/win32-the-second-build/$zip"
(cd "$work/win32-first" && sha256sum -c --quiet "$zip.sha256") || fail "$zip.sha256 does not match"
expect_archives "$work/win32-first/rovnice.map" \
  '^lib(stdc\+\+|gcc|gcc_eh|mingw32|mingwex|moldname|msvcrt|kernel32|user32|advapi32|ntdll)\.a$'

listing=$(cmake -E tar tf "$work/win32-first/$zip" | sort | tr '\n' ' ')
[ "$listing" = "LICENSE.txt README.txt rovnice.exe " ] || fail "$zip holds: $listing"
echo "$zip holds: $listing"
unpacked=$work/win32-unpacked
mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$work/win32-first/$zip")
for text in README.txt LICENSE.txt; do
  # Every LF has its CR.
  [ "$(grep -c $'\r$' "$unpacked/$text")" = "$(wc -l <"$unpacked/$text")" ] ||
    fail "$text has line ends without CR"
done

exe=$unpacked/rovnice.exe
headers=$(i686-w64-mingw32-objdump -p "$exe")
# The resource types: 0x10 the version, 0x18 the manifest.
grep -q 'Entry: ID: 0x000010' <<<"$headers" || fail "rovnice.exe has no version resource"
grep -q 'Entry: ID: 0x000018' <<<"$headers" || fail "rovnice.exe has no manifest"
strings -el "$exe" | grep -x "$version" >/dev/null || fail "the version resource does not say $version"
strings -a "$exe" | grep 'requestedExecutionLevel level="asInvoker"' >/dev/null || fail "the manifest does not ask for asInvoker"
# The linker writes no time; strip writes the commit's (SOURCE_DATE_EPOCH).
i686-w64-mingw32-objdump -p "$work/win32-first/rovnice.exe" | grep 'Time/Date.*1970' >/dev/null ||
  fail "the linked rovnice.exe carries a link time"
echo "rovnice.exe: version $version and an asInvoker manifest in its resources"
