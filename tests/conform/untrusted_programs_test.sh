#!/usr/bin/env bash
# untrusted_programs_test.sh TOOL PROGRAM [--emulated 'WRAPPER' PROGRAM]:
# rovnice-conform against small programs that misbehave as a class's submissions
# do, one row of a table each, with the tool's exit status and report for each.
# After every row, no process that the row started is left, the caller's folder and
# home are as they were, and the tool's temporary folders are gone. Then what a
# grader reads (errors apart, --run and --skip, JUnit, JSON), the tool interrupted
# mid-run, and --sandbox, against rovnice (PROGRAM) too.
# With --emulated, only this: rovnice built for another machine passes every case
# under --sandbox through WRAPPER (qemu-aarch64); skipped (exit status 77) with the
# reason when no such build is given ("") or bubblewrap cannot work here.
set -euo pipefail
tool=$1 program=$2
# The cases installed beside the tool (in a build tree, beside it).
cases=$(dirname "$tool")/../share/rovnice/cases
[ -d "$cases" ] || cases=$(dirname "$tool")/share/rovnice/cases

# Why --sandbox cannot be tried here, if it cannot.
no_sandbox() {
  if ! command -v bwrap >/dev/null; then
    echo "bwrap is not installed (bash .ci/install-deps)"
  elif ! bwrap --unshare-user-try --unshare-net --ro-bind / / true 2>/dev/null; then
    echo "bwrap cannot make namespaces here"
  fi
}

if [ "${3:-}" = --emulated ]; then
  wrapper=$4 emulated=${5:-}
  [ -n "$emulated" ] ||
    { echo "skipped: no build for another machine (no aarch64 cross compiler or qemu, or a sanitizer build)"; exit 77; }
  why=$(no_sandbox)
  [ -z "$why" ] || { echo "skipped: $why"; exit 77; }
  status=0
  "$tool" --sandbox --wrapper "$wrapper" -- "$emulated" >"$PWD/emulated.out" 2>&1 || status=$?
  grep -E '^[0-9]+ checks?: ' "$PWD/emulated.out" || true
  grep -q " 0 differed, 0 errors, " "$PWD/emulated.out" && [ "$status" = 0 ] ||
    { sed 's/^/  | /' "$PWD/emulated.out"; echo "FAILED: $wrapper $emulated under --sandbox (exit status $status)"; exit 1; }
  echo "rovnice-conform: $wrapper $emulated passes every case under --sandbox"
  exit 0
fi

# Everything lives beside the test, not in /tmp, which --sandbox makes private.
work=$(mktemp -d "$PWD/untrusted.XXXXXX")
listener=
cleanup() {
  [ -z "$listener" ] || kill "$listener" 2>/dev/null || true
  chmod -R u+rwx "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export TMPDIR=$work/tmp HOME=$work/home
mkdir -p "$TMPDIR" "$HOME" "$work/caller" "$work/programs"
# A row may run as another user (as_user), so that a folder without write
# permission means what it means to anyone but root: all may pass, and write in the
# temporary folder.
chmod 755 "$work"
chmod 1777 "$TMPDIR"
as_user=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
echo "the caller's own file" >"$work/caller/notes.txt"
echo "the caller's own secret" >"$HOME/secret.txt"
marker=untrusted-$$
failed=0
fail() { echo "FAILED: $1"; sed 's/^/  | /' "$work/out"; failed=1; }

# The cases: one, and two alike, so that the second check shows what the first left running.
for folder in one two graded interrupted; do
  mkdir -p "$work/$folder"
  cp "$cases/platform.values" "$work/$folder/"
done
answer='stdout: "Zadejte a,b:  -2.000\r\n"'
printf 'case two_four\nstdin: "2 4\\n\\n"\n%s\n' "$answer" >"$work/one/one.cases"
printf 'case first\nstdin: "2 4\\n\\n"\n%s\n\ncase second\nstdin: "2 4\\n\\n"\n%s\n' "$answer" "$answer" \
  >"$work/two/two.cases"

# program NAME BODY: a bash script whose processes carry the row's mark in their
# environment. It first says so when a process the check before it started is still
# running; a row's children are started below `export`, so they carry the mark too.
program() {
  cat >"$work/programs/$1" <<SCRIPT
#!/bin/bash
left=\$(grep -lsxz "UNTRUSTED_CHILD=$marker" /proc/[0-9]*/environ | head -1 || true)
[ -z "\$left" ] || echo "a process of the check before is still running: \$left"
export UNTRUSTED_CHILD=$marker
$2
SCRIPT
  chmod +x "$work/programs/$1"
}
answer() { echo "printf 'Zadejte a,b:  -2.000\\r\\n'"; }

program flood_stdout 'exec yes "$(printf "%080d" 0)"'
program flood_stderr 'exec yes "$(printf "%080d" 0)" >&2'
program child_in_group "sleep 300 & $(answer)"
program child_in_own_session "setsid sleep 300 & (setsid bash -c 'sleep 301 &' &); $(answer)"
program hundred_children "for i in {1..100}; do sleep 300 & done; $(answer)"
program ignores_sigterm "trap '' TERM INT HUP; sleep 300 & while :; do sleep 1; done"
program writes_in_its_folder "echo data >left-behind; mkdir -p locked/inner; echo x >locked/inner/file
chmod 0 locked/inner; chmod 500 locked; $(answer)"
program sees_its_limits "trap '' XFSZ; head -c 2000 /dev/zero >big 2>/dev/null
[ \"\$(ulimit -c) \$(ulimit -t) \$(ulimit -v) \$(stat -c %s big)\" = '0 12 1048576 1000' ] && $(answer)"
program kills_its_keeper "sleep 300 & kill -KILL \$PPID; $(answer)"
program stops_its_keeper "sleep 300 & kill -STOP \$PPID; $(answer)"
# It answers only once its keeper is stopped, so that the keeper cannot report its
# end; the tool then fights the loop to end the run.
program keeps_stopping_its_keeper "sleep 300 & (while kill -STOP \$PPID; do :; done) &
until grep -q '^State:.*stopped' /proc/\$PPID/status; do sleep 0.01; done; $(answer)"
printf '#!/nonexistent/interpreter\n' >"$work/programs/bad_interpreter"
chmod +x "$work/programs/bad_interpreter"

# snapshot: what a program must leave alone.
snapshot() { (cd "$work" && find caller home tmp -printf '%p %m %s\n' | sort && cat caller/* home/*); }
before=$(snapshot)

# row NAME STATUS CASES [TOOL OPTIONS...]: the tool against the program NAME (else
# PROGRAM) from the caller's folder, with the row's mark, its output in $work/out;
# CASES is a folder of $work, or - for the tool's own. One check at a time, so that
# a check sees what the one before left running. PATH_OF_TOOL, when set, is the
# tool's PATH; AS_USER, when set, runs it as the user of as_user.
row() {
  local name=$1 want=$2 folder=$3 got=0 run=$work/programs/$1 left options=()
  shift 3
  [ -e "$run" ] || run=$program
  [ "$folder" = - ] || options=(--cases "$work/$folder")
  local user=()
  [ -z "${AS_USER:-}" ] || user=("${as_user[@]}")
  (cd "$work/caller" && exec "${user[@]}" env ${PATH_OF_TOOL:+PATH=$PATH_OF_TOOL} UNTRUSTED_ROW="$marker-$name" \
    "$tool" --jobs 1 "${options[@]}" "$@" -- "$run") >"$work/out" 2>&1 || got=$?
  [ "$got" = "$want" ] || fail "$name: rovnice-conform exited with $got, not $want"
  left=$(survivors "$name")
  [ -z "$left" ] || { fail "$name: processes left running: $left"; kill -KILL $left; }
  [ "$(snapshot)" = "$before" ] || fail "$name: the caller's folder, home or the temporary folder changed:
$(diff <(echo "$before") <(snapshot) || true)"
}
# survivors NAME: the processes the row started that are still there.
survivors() {
  grep -lsz -e "UNTRUSTED_ROW=$marker-$1" -e "UNTRUSTED_CHILD=$marker" /proc/[0-9]*/environ |
    sed 's|/proc/\([0-9]*\)/environ|\1|' | tr '\n' ' ' || true
}
has() { grep -qF -- "$2" "$work/out" || fail "$1: the report lacks: $2"; }

# name                  status cases  options            what the report says
row flood_stdout           1   two
has flood_stdout "standard output went past 1048576 bytes"
has flood_stdout "2 checks: 0 passed, 0 differed, 2 errors, 0 skipped"
row flood_stderr           1   one    --max-output 1000
has flood_stderr "standard error went past 1000 bytes"
row child_in_group         0   two
has child_in_group "2 checks: 2 passed"
row child_in_own_session   0   two
row hundred_children       0   two
row ignores_sigterm        1   one    --timeout 1
has ignores_sigterm "timed out: killed after 1000 ms"
AS_USER=1 row writes_in_its_folder 0 two
row sees_its_limits        0   one    --max-file-size 1000 --max-memory 1G
row kills_its_keeper       1   one
has kills_its_keeper "the process that kept the run ended"
row stops_its_keeper       1   one    --timeout 2
has stops_its_keeper "timed out"
row keeps_stopping_its_keeper 1 one  --timeout 2
has keeps_stopping_its_keeper "timed out"
row bad_interpreter        1   one
has bad_interpreter "cannot start $work/programs/bad_interpreter: No such file or directory"
has bad_interpreter "1 check: 0 passed, 0 differed, 1 error, 0 skipped"

# What a grader reads: one program, four cases: it answers, answers wrongly, hangs,
# floods. A case file whose name holds bytes that are not UTF-8 and a control byte
# names its checks with them.
graded=$work/graded/$'caf\xe9\x01.cases'
printf 'case answer\nstdin: "2 4\\n\\n"\n%s\n\n' "$answer" >"$graded"
printf 'case wrong\nstdin: "1 1\\n\\n"\n%s\n\n' "$answer" >>"$graded"
printf 'case hang\nstdin: "hang\\n"\n\ncase flood\nstdin: "flood\\n"\n' >>"$graded"
program grader "read -r a b
case \$a in
  2) $(answer) ;;
  1) printf 'Zadejte a,b:  -1.000\\r\\n' ;;
  hang) sleep 300 ;;
  flood) exec yes ;;
esac"
suite=$'caf\xe9\x01'
row grader 1 graded --timeout 2 --junit "$work/graded.xml" --json "$work/graded.json"
has grader "ERROR $suite.hang"
has grader "DIFFERS $suite.wrong"
has grader "4 checks: 1 passed, 1 differed, 2 errors, 0 skipped"
[ "$(xmllint --xpath 'concat(//testsuite/@failures, " ", //testsuite/@errors, " ", count(//error), " ", count(//failure))' \
  "$work/graded.xml")" = "1 2 2 1" ] || fail "the JUnit report does not count the errors apart"
# JSON text is UTF-8 (jq itself would read other bytes as U+FFFD).
iconv -f UTF-8 -t UTF-8 "$work/graded.json" >/dev/null || fail "graded.json is not UTF-8"
jq -e 'length == 4' "$work/graded.json" >/dev/null || fail "graded.json is not an array of four records"
jq -r '.[] | [.name, .outcome, .stream, .offset, .exit_code, .expected_exit_code] | @json' "$work/graded.json" \
  >"$work/records" || fail "graded.json is not JSON"
cat >"$work/expected-records" <<'RECORDS'
["caf�\u0001.answer","passed",null,null,0,0]
["caf�\u0001.wrong","differed","stdout",15,0,0]
["caf�\u0001.hang","error",null,null,null,0]
["caf�\u0001.flood","error","stdout",0,null,0]
RECORDS
diff "$work/expected-records" "$work/records" >/dev/null ||
  { cp "$work/records" "$work/out"; fail "the JSON records are not the expected ones"; }
jq -e '.[2].reason | startswith("timed out")' "$work/graded.json" >/dev/null || fail "the hang's reason is not its timeout"
row grader 1 graded --timeout 2 --run '*.answer' --run '*.wrong'
has grader "2 checks: 1 passed, 1 differed, 0 errors, 0 skipped"
row grader 1 graded --timeout 2 --skip '*.answer' --skip '*.wrong' --skip '*.flood'
has grader "1 check: 0 passed, 0 differed, 1 error, 0 skipped"
row grader 2 graded --run 'nothing.*'
has grader "no check is chosen by --run and --skip"

# The tool interrupted while the second of three checks hangs: the hanging program
# and its children are killed, the report so far is written, the exit status is
# 128 + the signal.
printf 'case answer\nstdin: "2 4\\n\\n"\n%s\n\n' "$answer" >"$work/interrupted/three.cases"
printf 'case hang\nstdin: "hang\\n"\n\ncase answer_again\nstdin: "2 4\\n\\n"\n%s\n' "$answer" \
  >>"$work/interrupted/three.cases"
for signal in TERM:143 INT:130 HUP:129; do
  name=interrupted_by_${signal%:*}
  (cd "$work/caller" && exec env UNTRUSTED_ROW="$marker-$name" "$tool" --jobs 1 --cases "$work/interrupted" -- \
    "$work/programs/grader") >"$work/out" 2>&1 &
  pid=$!
  for _ in $(seq 200); do
    grep -lsxzq "UNTRUSTED_CHILD=$marker" /proc/[0-9]*/environ && break
    sleep 0.05
  done
  kill -"${signal%:*}" "$pid"
  got=0
  wait "$pid" || got=$?
  [ "$got" = "${signal#*:}" ] || fail "$name: rovnice-conform exited with $got, not ${signal#*:}"
  has "$name" "interrupted by SIG${signal%:*}: 2 of 3 checks not done"
  has "$name" "1 check: 1 passed, 0 differed, 0 errors, 0 skipped"
  left=$(survivors "$name")
  [ -z "$left" ] || { fail "$name: processes left running: $left"; kill -KILL $left; }
  [ "$(snapshot)" = "$before" ] || fail "$name: the temporary folder or the caller's folder changed"
done

# --sandbox: only where bubblewrap works here; the tool without bwrap, or with one
# that fails, must say why.
mkdir -p "$work/no-bwrap" "$work/failing-bwrap"
printf '#!/bin/sh\necho "bwrap: No permissions to create a new namespace" >&2\nexit 1\n' >"$work/failing-bwrap/bwrap"
chmod +x "$work/failing-bwrap/bwrap"
PATH_OF_TOOL=$work/no-bwrap row no_bwrap 2 one --sandbox
has no_bwrap "--sandbox needs bubblewrap, and there is no bwrap on PATH: install it"
PATH_OF_TOOL=$work/failing-bwrap:$PATH row failing_bwrap 2 one --sandbox
has failing_bwrap "cannot make the sandbox here: \"bwrap: No permissions to create a new namespace\\n\""
why=$(no_sandbox)
if [ -n "$why" ]; then
  echo "sandbox rows skipped: $why"
elif ! command -v python3 >/dev/null; then
  echo "sandbox rows skipped: python3, which listens on 127.0.0.1 for them, is not installed"
else
  # A listener on the host's 127.0.0.1, which only a program outside the sandbox reaches.
  python3 -c 'import socket, sys
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(16)
print(s.getsockname()[1], flush=True)
while True: s.accept()[0].close()' >"$work/port" &
  listener=$!
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
  port=$(cat "$work/port")
  program tries_the_host "if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then echo 'reached the host'; fi; $(answer)"
  row tries_the_host       1   one
  has tries_the_host "reached the host"
  row tries_the_host       0   one    --sandbox
  program tries_to_write "for file in \"\$HOME/secret.txt\" \"$work/caller/notes.txt\" \"$work/programs/new\"; do
  echo changed 2>/dev/null >\"\$file\" && echo \"wrote \$file\"
done
echo mine >./mine && echo mine >/tmp/mine && echo mine >\"$work/open/mine\" ||
  echo 'cannot write its own folder, /tmp or the folder given with --writable'
$(answer)"
  mkdir -p "$work/open"
  row tries_to_write       0   two    --sandbox --writable "$work/open"
  row rovnice_sandboxed    0   -      --sandbox --jobs "$(($(nproc) * 4))"
  has rovnice_sandboxed " 0 differed, 0 errors, "
fi

[ "$failed" = 0 ] && echo "rovnice-conform: every misbehaving program is contained and reported"
exit "$failed"
