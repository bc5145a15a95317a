#!/usr/bin/env bash
# conform_test.sh TOOL PROGRAM CASES [EMULATOR]: rovnice-conform checked. Against
# rovnice itself it passes everything. Against small programs that each differ
# from rovnice in one way only it reports exactly that difference and exits 1, and
# its JUnit report parses and counts as its summary does. Bad input to the tool
# stops it with exit status 2 and a message that says what is wrong, and its usage
# text and manual page give the same defaults.
# EMULATOR (words, may be empty) starts the tool and rovnice where this machine
# cannot run them itself (qemu-aarch64); the wrong programs are shell scripts.
set -euo pipefail
tool=$1 program=$2 cases_dir=$3
read -r -a emulator <<<"${4:-}"
rovnice=("${emulator[@]}" "$program")  # the words that start rovnice
# Under qemu-user the tool checks one case at a time: qemu now and then hangs in a
# process forked while other threads run (the keeper of a run, forked by one of the
# tool's threads), a fault of the emulator that a native tool does not meet.
jobs=()
[ ${#emulator[@]} -eq 0 ] || jobs=(--jobs 1)
manual=$(dirname "$0")/../../docs/rovnice-conform.1.in
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $1"; sed 's/^/  | /' "$work/out"; failed=1; }

# run EXPECTED-STATUS ARGS...: the tool's output (both streams) in $work/out.
run() {
  local want=$1 got=0
  shift
  "${emulator[@]}" "$tool" "${jobs[@]}" "$@" >"$work/out" 2>&1 || got=$?
  [ "$got" = "$want" ] || fail "rovnice-conform $* exited with $got, not $want"
}
has() { grep -qF -- "$1" "$work/out" || fail "the report lacks: $1"; }
lacks() { ! grep -qF -- "$1" "$work/out" || fail "the report has: $1"; }

# junit_matches FILE: parses, and its counts are those of the summary line.
junit_matches() {
  local summary tests failures errors skipped
  xmllint --noout "$1" || { fail "$1 is not well-formed XML"; return; }
  summary=$(grep -E '^[0-9]+ checks?: ' "$work/out")
  tests=$(xmllint --xpath 'count(//testcase)' "$1")
  failures=$(xmllint --xpath 'count(//testcase[failure])' "$1")
  errors=$(xmllint --xpath 'count(//testcase[error])' "$1")
  skipped=$(xmllint --xpath 'count(//testcase[skipped])' "$1")
  [ "$summary" = "$tests check$([ "$tests" = 1 ] || echo s): $((tests - failures - errors - skipped)) passed, $failures differed, $errors error$([ "$errors" = 1 ] || echo s), $skipped skipped" ] ||
    fail "the JUnit counts ($tests, $failures failed, $errors errors, $skipped skipped) are not the summary's: $summary"
  [ "$(xmllint --xpath 'string(/testsuites/@tests)' "$1")" = "$tests" ] || fail "testsuites@tests is not $tests"
}

# rovnice itself: every case passes, several at once (the default).
run 0 --junit "$work/self.xml" -- "${rovnice[@]}"
has " 0 differed, "
junit_matches "$work/self.xml"
run 0 --random 40 --reference "${rovnice[*]}" -- "${rovnice[@]}"
has "40 checks: 40 passed, 0 differed, 0 errors, 0 skipped"

# Small case folders for the wrong programs: each with rovnice's own values.
# folder NAME TEXT: $work/NAME holds NAME.cases with TEXT.
folder() {
  mkdir -p "$work/$1"
  cp "$cases_dir/platform.values" "$work/$1/"
  printf '%s\n' "$2" >"$work/$1/$1.cases"
}
folder solver '# The same answer to "2 4", with its case on the line where rovnice'"'"'s
# solver.cases has it, as the report in README.md shows it.

case two_four
stdin: "2 4\n\n"
stdout: "Zadejte a,b:  -2.000\r\n"

case two_four_again
stdin: "2 4\n\n"
stdout: "Zadejte a,b:  -2.000\r\n"'
folder signal 'case aborts
stdin: "2 4\n\n"
exit: signal 6'
folder nul 'case echoes_a_nul_byte
stdin: "a\0b"
stdout: "a\x00b"'
folder terminal 'case wrong_root
stdin-from: terminal
stdout-to: terminal
await: "Zadejte a,b:"
send: "2 4\n"
await: "  -2.000\r\n"
send: "\n"
stdout: "Zadejte a,b:  -2.000\r\n"'
# An end that platform.values gives: on linux, Ctrl+C's signal.
folder ctrl_c 'case ends_as_by_ctrl_c
stdin: "2 4\n\n"
exit: {INTERRUPTED}'

# wrong NAME FOLDER STATUS BODY [LINE...]: the program BODY (sh) against the cases of
# FOLDER makes the tool exit with STATUS, and its report has each LINE (with a
# leading "!": has it not); its JUnit report parses and counts as the summary.
# OPTIONS (words, may be empty) go to the tool before the others.
wrong() {
  local name=$1 cases=$2 status=$3 body=$4 line
  shift 4
  printf '#!/bin/sh\n%s\n' "$body" >"$work/$name"
  chmod +x "$work/$name"
  read -r -a options <<<"${OPTIONS:-}"
  run "$status" "${options[@]}" --cases "$work/$cases" --junit "$work/$name.xml" -- "$work/$name"
  for line in "$@"; do
    if [ "${line:0:1}" = "!" ]; then lacks "${line:1}"; else has "$line"; fi
  done
  junit_matches "$work/$name.xml"
}

# Each program differs from rovnice in one way only.
# It reads its input first, as a port does, so that the report shows it sent.
wrong lf_only solver 1 'cat >/dev/null; printf "Zadejte a,b:  -2.000\n"' \
  "DIFFERS solver.two_four  (solver.cases:4)" \
  "standard output differs at byte 20 (expected 22 bytes, got 21)" \
  '"jte a,b:  -2.000\r\n"  [6a 74 65 20 61 2c 62 3a 20 20 2d 32 2e 30 30 30 0d 0a]' \
  '"jte a,b:  -2.000\n"  [6a 74 65 20 61 2c 62 3a 20 20 2d 32 2e 30 30 30 0a]' \
  'sent: "2 4\n\n"' "2 checks: 0 passed, 2 differed, 0 errors, 0 skipped" "!the program ended with" "!standard error"
# The report that README.md shows is this one's.
readme_report=$(sed -n '/^    DIFFERS solver.two_four/,/^$/p' "$(dirname "$0")/../../README.md" | sed -n 's/^    //p')
while IFS= read -r line; do
  grep -qxF -- "$line" "$work/out" || fail "README.md's report has a line the tool does not write: $line"
done <<<"$readme_report"
# And the tool writes no line that it lacks: not the program's end, which is as expected.
while IFS= read -r line; do
  grep -qxF -- "$line" <<<"$readme_report" || fail "the tool writes a line that README.md's report lacks: $line"
done < <(awk '/^DIFFERS solver\.two_four  / { inside = 1; print; next } !/^  / { inside = 0 } inside' "$work/out")
wrong same_length_other_bytes solver 1 'printf "Zadejte a,b:  -3.000\r\n"' \
  "standard output differs at byte 15 (expected 22 bytes, got 22)" "!the program ended with"
wrong prefix_of_the_output solver 1 'printf "Zadejte a,b:"' \
  "standard output differs at byte 12 (expected 22 bytes, got 12)" '  actual:   "Zadejte a,b:"' "!is as expected"
wrong stray_byte_on_stderr solver 1 'printf "Zadejte a,b:  -2.000\r\n"; printf "#" >&2' \
  "standard error differs at byte 0 (expected 0 bytes, got 1)" "!standard output differs"
wrong exits_three solver 1 'printf "Zadejte a,b:  -2.000\r\n"; exit 3' \
  "the program ended with exit code 3, expected exit code 0" "!standard output differs"
wrong another_signal signal 1 'kill -TERM $$' \
  "the program ended with killed by signal 15, expected killed by signal 6"
# The expected end is reported, and recorded in JSON, with the platform's value put in.
OPTIONS="--json $work/ctrl_c.json" wrong exits_three_for_ctrl_c ctrl_c 1 'exit 3' \
  "the program ended with exit code 3, expected killed by signal 2"
jq -e '.[0] | .expected_exit_code == null and .expected_signal == 2' "$work/ctrl_c.json" >/dev/null ||
  fail "the JSON record does not give the expected end as platform.values has it: $(tr -d "\n" <"$work/ctrl_c.json")"
wrong the_expected_signal signal 0 'kill -ABRT $$' "1 check: 1 passed, 0 differed, 0 errors, 0 skipped"
wrong xml_special_bytes solver 1 "printf '<&>\"'\"'\"' \\001'" '"<&>\"'"'"' \x01"'
grep -qF '&lt;&amp;&gt;' "$work/xml_special_bytes.xml" || fail "the JUnit report does not escape < & >"
wrong echoes_its_input nul 0 'cat' "1 check: 1 passed"
wrong a_wrong_root_on_a_terminal terminal 1 \
  'printf "Zadejte a,b:"; read -r line; printf "  -3.000\r\n"' \
  "DIFFERS terminal.wrong_root  (terminal.cases:1)" 'sent: "2 4\n"' \
  'await "  -2.000\r\n": not completed; the program ended first' \
  "standard output differs at byte 15 (expected 22 bytes, got 22)" "!Zadejte a,b:2 4" "!the program ended with"
OPTIONS="--timeout 1" wrong never_ends solver 1 'exec sleep 60' "2 checks: 0 passed, 0 differed, 2 errors, 0 skipped"
[ "$(grep -c 'timed out: killed after 1000 ms' "$work/out")" = 2 ] || fail "each hanging run is not reported as timed out"

run 1 --random 5 --reference "${rovnice[*]}" -- "$work/lf_only"
has "5 checks: 0 passed, 5 differed"

# A Windows start that ended at once with exit code 1 and nothing written runs once
# more, on windows only: the first start of each state file fails so.
printf '#!/bin/sh\nstate=$1; shift; [ -e "$state" ] || { : > "$state"; exit 1; }; exec "$@"\n' >"$work/fails-once"
chmod +x "$work/fails-once"
run 0 --random 3 --reference "${rovnice[*]}" --platform windows -- "$work/fails-once" "$work/state1" "${rovnice[@]}"
[ "$(grep -c '^retried: ' "$work/out")" = 1 ] || fail "the failed Windows start was not retried once"
run 1 --random 3 --reference "${rovnice[*]}" -- "$work/fails-once" "$work/state2" "${rovnice[@]}"
lacks "retried: "

# refused STATUS-LINE ARGS...: the tool stops with exit status 2 and says so.
refused() {
  local message=$1
  shift
  run 2 "$@"
  has "$message"
}
mkdir -p "$work/empty"
refused 'no COMMAND to check' --cases "$work/solver"
refused "cannot start the program $work/no-such-program: no such file" --cases "$work/solver" -- "$work/no-such-program"
refused "not found on PATH" --cases "$work/solver" -- no-such-program-on-path
refused "no cases in $work/empty" --cases "$work/empty" -- "${rovnice[@]}"
refused 'unknown option "--frobnicate"' --frobnicate -- "${rovnice[@]}"
refused "--random checks random dialogues" --random 3 --cases "$work/solver" -- "${rovnice[@]}"
refused "--random checks random dialogues" --random 3 --variants -- "${rovnice[@]}"
refused "--reference goes with --random" --reference "${rovnice[*]}" -- "${rovnice[@]}"
refused "--seed goes with --random" --seed 7 -- "${rovnice[@]}"
refused '--platform: no platform "windwos" in platform.values (it has linux, wasm, windows)' \
  --platform windwos -- "${rovnice[@]}"
refused '--jobs takes a number of at least 1, not "0"' --jobs 0 -- "${rovnice[@]}"
refused '--timeout takes a number of at least 1, not "ten"' --timeout ten -- "${rovnice[@]}"
# The reference of random dialogues that fails is no difference of the program's.
refused "the reference on" --random 2 --reference "sleep 5" --timeout 1 -- "${rovnice[@]}"
printf 'case broken\nstdin-from: pipe\nstdout-to: nowhere\n' >"$work/solver/broken.cases"
refused 'broken.cases:3: stdout-to "nowhere" is none of' --cases "$work/solver" -- "${rovnice[@]}"

# Every default the usage text names is the manual page's too.
run 0 --help
while read -r option default; do
  entry=$(awk -v option="$option" '
    /^\.TP/ { inside = 0 }
    $0 ~ "^\\.BI? " option "( |$)" { inside = 1 }
    inside' <(sed 's/\\-/-/g' "$manual"))
  grep -qF "(default $default)" <<<"$entry" ||
    fail "the manual page does not give $option the default $default of the usage text"
done < <(sed -n 's/^ *\(--[a-z-]*\) .*(default \([0-9][0-9]*\)).*/\1 \2/p' "$work/out")

[ "$failed" = 0 ] && echo "rovnice-conform: rovnice passes; the wrong programs, bad input and defaults are as expected"
exit "$failed"
