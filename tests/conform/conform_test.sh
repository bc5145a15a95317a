#!/usr/bin/env bash
# conform_test.sh TOOL PROGRAM CASES [EMULATOR]: rovnice-conform against rovnice
# itself passes everything; against small wrong programs it reports exactly their
# differences and exits 1; bad input to the tool itself stops it with exit status 2
# and a clear message; the JUnit report parses and its counts match the summary.
# EMULATOR (words, may be empty) starts the tool and rovnice where this machine
# cannot run them itself (qemu-aarch64); the wrong programs are shell scripts.
set -euo pipefail
tool=$1 program=$2 cases_dir=$3
read -r -a emulator <<<"${4:-}"
rovnice=("${emulator[@]}" "$program")  # the words that start rovnice
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $1"; sed 's/^/  | /' "$work/out"; failed=1; }

# run EXPECTED-STATUS ARGS...: the tool's output (both streams) in $work/out.
run() {
  local want=$1 got=0
  shift
  "${emulator[@]}" "$tool" "$@" >"$work/out" 2>&1 || got=$?
  [ "$got" = "$want" ] || fail "rovnice-conform $* exited with $got, not $want"
}
has() { grep -qF -- "$1" "$work/out" || fail "the report lacks: $1"; }
lacks() { ! grep -qF -- "$1" "$work/out" || fail "the report has: $1"; }

# junit_matches FILE: parses, and its counts are those of the summary line.
junit_matches() {
  local summary tests failures errors skipped
  xmllint --noout "$1" || { fail "$1 is not well-formed XML"; return; }
  summary=$(grep -E '^[0-9]+ checks: ' "$work/out")
  tests=$(xmllint --xpath 'count(//testcase)' "$1")
  failures=$(xmllint --xpath 'count(//testcase[failure])' "$1")
  errors=$(xmllint --xpath 'count(//testcase[error])' "$1")
  skipped=$(xmllint --xpath 'count(//testcase[skipped])' "$1")
  [ "$summary" = "$tests checks: $((tests - failures - errors - skipped)) passed, $failures differed, $errors error$([ "$errors" = 1 ] || echo s), $skipped skipped" ] ||
    fail "the JUnit counts ($tests, $failures failed, $errors errors, $skipped skipped) are not the summary's: $summary"
  [ "$(xmllint --xpath 'string(/testsuites/@tests)' "$1")" = "$tests" ] || fail "testsuites@tests is not $tests"
}

# rovnice itself: every case passes, some on two threads at once.
run 0 --jobs 2 --junit "$work/self.xml" -- "${rovnice[@]}"
has " 0 differed, "
junit_matches "$work/self.xml"
run 0 --random 40 --reference "${rovnice[*]}" -- "${rovnice[@]}"
has "40 checks: 40 passed, 0 differed, 0 errors, 0 skipped"

# The wrong programs, each against two cases: the same answer to "2 4".
mkdir -p "$work/cases" "$work/empty"
cp "$cases_dir/platform.values" "$work/cases/"
cat >"$work/cases/two.cases" <<'CASES'
case two_four
stdin: "2 4\n\n"
stdout: "Zadejte a,b:  -2.000\r\n"

case two_four_again
stdin: "2 4\n\n"
stdout: "Zadejte a,b:  -2.000\r\n"
CASES
wrong() {  # wrong NAME SCRIPT-BODY
  printf '#!/bin/sh\n%s\n' "$2" >"$work/$1"
  chmod +x "$work/$1"
}
wrong lf-only 'printf "Zadejte a,b:  -2.000\n"'
wrong short-number 'printf "Zadejte a,b:-2.0\r\n"'
wrong never-ends 'exec sleep 60'
wrong exits-three 'printf "Zadejte a,b:  -2.000\r\n"; exit 3'

run 1 --cases "$work/cases" --junit "$work/lf.xml" -- "$work/lf-only"
has "standard output differs at byte 20 (expected 22 bytes, got 21)"
has '"jte a,b:  -2.000\r\n"  [6a 74 65 20 61 2c 62 3a 20 20 2d 32 2e 30 30 30 0d 0a]'
has '"jte a,b:  -2.000\n"  [6a 74 65 20 61 2c 62 3a 20 20 2d 32 2e 30 30 30 0a]'
has 'sent: "2 4\n\n"'
has "2 checks: 0 passed, 2 differed, 0 errors, 0 skipped"
junit_matches "$work/lf.xml"

run 1 --cases "$work/cases" -- "$work/short-number"
has "standard output differs at byte 12 (expected 22 bytes, got 18)"
has '"Zadejte a,b:-2.0\r\n"'
lacks "exit code 0, expected"

run 1 --cases "$work/cases" --timeout 1 --junit "$work/hang.xml" -- "$work/never-ends"
[ "$(grep -c 'timed out: killed after 1000 ms' "$work/out")" = 2 ] || fail "each hanging run is not reported as timed out"
has "2 checks: 0 passed, 0 differed, 2 errors, 0 skipped"
junit_matches "$work/hang.xml"

run 1 --cases "$work/cases" -- "$work/exits-three"
has "the program ended with exit code 3, expected exit code 0"
lacks "standard output differs"

run 1 --random 5 --reference "${rovnice[*]}" -- "$work/lf-only"
has "5 checks: 0 passed, 5 differed"

# A Windows start that ended at once with exit code 1 and nothing written runs once
# more, on windows only: the first start of each state file fails so.
wrong fails-once 'state=$1; shift; [ -e "$state" ] || { : > "$state"; exit 1; }; exec "$@"'
run 0 --random 3 --reference "${rovnice[*]}" --platform windows -- "$work/fails-once" "$work/state1" "${rovnice[@]}"
[ "$(grep -c '^retried: ' "$work/out")" = 1 ] || fail "the failed Windows start was not retried once"
run 1 --random 3 --reference "${rovnice[*]}" -- "$work/fails-once" "$work/state2" "${rovnice[@]}"
lacks "retried: "

# Bad input to the tool: exit status 2 and a message that says what is wrong.
run 2 --cases "$work/cases"
has 'no COMMAND to check'
run 2 --cases "$work/cases" -- "$work/no-such-program"
has "cannot start the program $work/no-such-program: no such file"
run 2 --cases "$work/cases" -- no-such-program-on-path
has "not found on PATH"
run 2 --cases "$work/empty" -- "${rovnice[@]}"
has "no cases in $work/empty"
run 2 --frobnicate -- "${rovnice[@]}"
has 'unknown option "--frobnicate"'
printf 'case broken\nstdin-from: pipe\nstdout-to: nowhere\n' >"$work/cases/broken.cases"
run 2 --cases "$work/cases" -- "${rovnice[@]}"
has 'broken.cases:3: stdout-to "nowhere" is none of'

[ "$failed" = 0 ] && echo "rovnice-conform: rovnice passes, the wrong programs and bad input are reported"
exit "$failed"
