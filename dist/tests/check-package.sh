#!/usr/bin/env bash
# Builds the Debian package into a scratch folder and checks what apt will see: the same files
# as the install rules, sane modes, the soundfont and the shared libraries in Depends.
# Usage: check-package.sh BUILD_DIR EXPECTED_LIST
set -euo pipefail
build=$1 expected=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/*.deb)

# Modes, owners and paths of the regular files, as "mode owner path".
listing=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { sub(/^\./, "", $6); print $1, $2, $6 }')
diff <(LC_ALL=C sort "$expected") <(awk '{ print $3 }' <<<"$listing" | LC_ALL=C sort) ||
  fail "package files differ from $expected (< expected, > packaged)"
while read -r mode owner path; do
  want=-rw-r--r--
  [[ $path == /usr/bin/* ]] && want=-rwxr-xr-x
  [ "$mode" = "$want" ] && [ "$owner" = root/root ] || fail "$path is $mode $owner, not $want root/root"
done <<<"$listing"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in 'fluid-soundfont-gm | timgm6mb-soundfont' 'fonts-liberation' 'libc6 (>=' 'libstdc++6 (>=' \
              'libportaudio2 (>=' 'libsndfile1 (>=' 'libfluidsynth3 (>=' 'libpulse0 (>='; do
  grep -qF -- "$needed" <<<"$depends" || fail "Depends lacks '$needed': $depends"
done
long=$(dpkg-deb -f "$deb" Description | awk 'length > 80')
[ -z "$long" ] || fail "Description lines longer than 80 characters: $long"
# The package is stripped: debug sections would multiply its size.
dpkg-deb -x "$deb" "$work/root"
for program in "$work"/root/usr/bin/*; do
  file -b "$program" | grep -q ', stripped' || fail "$program is not stripped"
done
echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Installed-Size) KiB installed; Depends: $depends"
