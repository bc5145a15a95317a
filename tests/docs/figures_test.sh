#!/usr/bin/env bash
# figures_test.sh SOURCE_DIR: every figure of cases or checks that README.md or
# docs/testing.md gives ("145 cases", "145 checks") is the suite's own: the number
# of cases in conform/cases, which is also the number of checks a default run of
# rovnice-conform makes. A figure that goes stale with the next case fails here.
set -euo pipefail
cd "$1"
cases=$(cat conform/cases/*.cases | grep -c '^case ')
failed=0
while IFS=: read -r file line figure; do
  number=${figure%% *}
  number=${number//,/}
  if [ "$number" != "$cases" ]; then
    echo "$file:$line: \"$figure\", but conform/cases holds $cases cases (write the figure so, or none)"
    failed=1
  fi
done < <(grep -noE '(^|[^0-9.,])[0-9][0-9,]* ([a-z-]+ )?(cases|checks)\b' README.md docs/testing.md |
  sed -E 's/:[^0-9]?([0-9])/:\1/2')
exit "$failed"
