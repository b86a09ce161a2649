#!/usr/bin/env bash
# Builds a MIME database from the system's base types and ours, the way the desktop does after
# installing, and checks that a .mia file is a song that text editors may open too.
# Usage: check-mime.sh MIME_XML
set -euo pipefail
xml=$1
# update-mime-database syncs each of its ~900 files; in memory that costs 1 s instead of 10.
home=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$home"' EXIT
db=$home/mime
fail() { echo "$*" >&2; exit 1; }

xmllint --noout "$xml"
mkdir -p "$db/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$xml" "$db/packages/"
# update-mime-database only warns about unknown elements; treat any complaint as a failure.
complaints=$(XDG_DATA_HOME=$home update-mime-database "$db" 2>&1) || fail "$complaints"
[ -z "$complaints" ] || fail "update-mime-database: $complaints"

grep -qx '50:audio/x-orvane-song:\*\.mia' "$db/globs2" || fail "no *.mia glob for audio/x-orvane-song: $(grep -i mia "$db/globs2")"
grep -qx 'audio/x-orvane-song text/plain' "$db/subclasses" || fail "audio/x-orvane-song is no sub-class of text/plain"
grep -qx 'audio/x-orvane-song:audio-x-generic' "$db/generic-icons" || fail "no generic icon"
# No other type may claim the extension, or file managers would choose between them.
[ "$(grep -c ':\*\.mia$' "$db/globs2")" = 1 ] || fail "*.mia is claimed twice: $(grep ':\*\.mia$' "$db/globs2")"
echo "*.mia is audio/x-orvane-song, a sub-class of text/plain"
