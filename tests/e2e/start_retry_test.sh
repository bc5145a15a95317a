#!/usr/bin/env bash
# start_retry_test.sh RUNNER PROGRAM: the runner gives a Windows start that ended at
# once with exit code 1 and nothing written (as Wine's do now and then) one more try,
# and only one, and only on windows.
set -euo pipefail
runner=$1 program=$2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
# The first start of each state file fails as Wine's do; later ones run the program.
cat > "$work/fails-once" <<'SCRIPT'
#!/bin/sh
state=$1; shift
[ -e "$state" ] || { : > "$state"; exit 1; }
exec "$@"
SCRIPT
chmod +x "$work/fails-once"

run() {  # run PLATFORM COMMAND: one simple case; its log in $work/log
  ROVNICE_PLATFORM=$1 ROVNICE_COMMAND=$2 "$runner" --gtest_filter=solver.two_four >"$work/log" 2>&1
}
fail() { echo "$1"; cat "$work/log"; exit 1; }

run windows "$work/fails-once $work/state1 $program" || fail "a start that failed once was not retried"
[ "$(grep -c '^retried: ' "$work/log")" = 1 ] || fail "the retry is not shown once in the log"
run windows "false" && fail "a start that always fails passed"
run linux "$work/fails-once $work/state2 $program" && fail "a failed start was retried on linux"
echo "a failed Windows start is retried once and shown; no other run is"
