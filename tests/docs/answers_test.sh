#!/usr/bin/env bash
# answers_test.sh SOURCE_DIR: the table of answers is written for three readers (the
# README, the manual page and the Windows README.txt); each of the other two must list
# every answer of the README's table, with the same text. Blanks are compared as one,
# as the manual page spells its leading blanks in troff.
set -euo pipefail
root=$1

# plain FILE: the file's text with troff's escapes and quotes undone and every run
# of blanks made one.
plain() {
  sed -e 's/\\(dq//g; s/\\(lq//g; s/\\(rq//g; s/\\-/-/g; s/\\ / /g; s/"//g' \
      -e 's/[[:blank:]]\+/ /g' "$1"
}

# The first column of the README's table, one answer a line.
answers=$(sed -n '/^## What the answers mean/,/^## /p' "$root/README.md" |
  grep '^| `' | cut -d'|' -f2 | grep -o '`[^`]*`' | tr -d '`' |
  sed -e 's/[[:blank:]]\+/ /g; s/^ //; s/ $//')
[ "$(wc -l <<<"$answers")" -ge 10 ] || { echo "README.md: the table of answers was not found"; exit 1; }

failed=0
for document in docs/rovnice.1.in docs/README-windows.txt.in; do
  text=$(plain "$root/$document")
  while IFS= read -r answer; do
    if ! grep -qF -- "$answer" <<<"$text"; then
      echo "$document does not list the answer \"$answer\" of README.md"
      failed=1
    fi
  done <<<"$answers"
done
exit "$failed"
