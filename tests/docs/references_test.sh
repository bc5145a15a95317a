#!/usr/bin/env bash
# references_test.sh SOURCE_DIR: what the documents point at is there. Every stage in
# tools/stages has its row in docs/testing.md's table of stages, and every file or
# folder of the tree that the documents name (README.md, docs/*.md,
# tests/e2e/README.md, conform/cases/README.md, the comments of the case files) and
# every local link of theirs exists. A name with a wildcard must match something; one in capitals (NAME, FILE)
# stands for any.
set -euo pipefail
root=$1
cd "$root"
failed=0
complain() { echo "$*"; failed=1; }

for stage in tools/stages/*.sh; do
  name=$(basename "$stage")
  grep -q "^| \`$name\` |" docs/testing.md ||
    complain "docs/testing.md has no row for the stage $name in its table of stages"
done

# exists PATH: a file or folder of the tree, or a pattern that matches one.
exists() {
  local matches
  matches=$(compgen -G "$1" || true)
  [ -n "$matches" ]
}

# The tree's own top folders: a word that starts with one of them names a path.
tops='src|conform|tests|tools|docs|cmake|bench|fuzz|web|resources|\.ci'
check_names() {  # check_names DOCUMENT [TEXT]: the paths in its text (TEXT: a file of it)
  local document=$1 text=${2:-$1} path
  while IFS= read -r path; do
    path=${path%%[.,:;)]}
    path=${path%%[.,:;)]}
    [[ $path =~ [A-Z]{3,} && ! -e $path ]] && continue  # NAME.sh, FILE: placeholders
    exists "$path" || complain "$document names $path, which does not exist"
  done < <(grep -oE "(^|[^A-Za-z0-9_./-])($tops)/[A-Za-z0-9_.*/-]*" "$text" |
    sed -E 's/^[^A-Za-z.]//' | sort -u)
}
# anchors FILE: the link names of a Markdown file's headings, as GitHub makes them.
anchors() {
  sed -n 's/^#\{1,6\} //p' "$1" | tr 'A-Z' 'a-z' | sed -e 's/[^a-z0-9 _-]//g' -e 's/ /-/g'
}
check_links() {  # check_links DOCUMENT: its Markdown links to local files
  local document=$1 link folder
  folder=$(dirname "$document")
  while IFS= read -r link; do
    local target=${link%%#*} anchor=
    [[ $link == *#* ]] && anchor=${link#*#}
    [ -z "$target" ] && target=$(basename "$document")
    if ! exists "$folder/$target"; then
      complain "$document links to $target, which does not exist"
    elif [ -n "$anchor" ] && ! anchors "$folder/$target" | grep -qx -- "$anchor"; then
      complain "$document links to $link: $target has no heading for it"
    fi
  done < <(grep -oE '\]\([^):]*\)' "$document" | sed -E 's/^\]\(//; s/\)$//')
}

for document in README.md docs/*.md tests/e2e/README.md conform/cases/README.md; do
  check_names "$document"
  check_links "$document"
done
# The comments of the case files and the platform values.
comments=$(mktemp)
trap 'rm -f "$comments"' EXIT
for file in conform/cases/*.cases conform/cases/platform.values; do
  grep '^#' "$file" >"$comments" || continue
  check_names "$file" "$comments"
done
exit "$failed"
