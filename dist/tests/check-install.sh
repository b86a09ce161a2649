#!/usr/bin/env bash
# cmake --install into a scratch DESTDIR must place exactly the files of the list: a file
# missing breaks the desktop, a stray one (a static library, a test program) bloats the package.
# Usage: check-install.sh BUILD_DIR EXPECTED_LIST
set -euo pipefail
build=$1 expected=$2
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
actual=$(cd "$dest" && find . -type f -o -type l | sed 's|^\.||' | LC_ALL=C sort)
if ! diff <(LC_ALL=C sort "$expected") <(printf '%s\n' "$actual"); then
  echo "installed files differ from $expected (< expected, > installed)" >&2
  exit 1
fi

# The icons must be real pictures of the size their folder names, not empty placeholders.
for png in "$dest"/usr/share/icons/hicolor/*x*/apps/*.png; do
  size=${png%/apps/*}; size=${size##*/}; size=${size/x/ x }
  file -b "$png" | grep -q "PNG image data, $size," || { echo "$png is not a $size PNG" >&2; exit 1; }
done
echo "installed files match $(wc -l < "$expected") expected"
