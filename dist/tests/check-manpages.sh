#!/usr/bin/env bash
# Each manual page must format without a warning, carry the project's version, and describe
# every option the program's own --help offers, so the two cannot drift apart unnoticed.
# Usage: check-manpages.sh MAN_DIR PROJECT_VERSION PROGRAM...   (PROGRAM: path to the binary)
set -euo pipefail
man_dir=$1 version=$2
shift 2
fail() { echo "$*" >&2; exit 1; }

for binary in "$@"; do
  program=$(basename "$binary")
  page=$man_dir/$program.1
  warnings=$(groff -man -ww -z -t "$page" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
  grep -q "^\.TH ${program^^} 1 .*\"Orvane $version\"" "$page" || fail "$page: .TH does not name Orvane $version"

  source_text=$(sed 's/\\-/-/g' "$page")
  options=$("$binary" --help | grep -oE '(^|[][ ,|])--?[a-z][a-z-]*' | sed 's/^[][ ,|]*//' | sort -u)
  [ -n "$options" ] || fail "$program --help lists no options"
  for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$source_text" ||
      fail "$page does not describe $option, which $program --help offers"
  done
  echo "$program: $(wc -w <<<"$options") options of --help described"
done
