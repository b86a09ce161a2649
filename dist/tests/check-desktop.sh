#!/usr/bin/env bash
# The launchers, the song file type and the metainfo must be valid on their own and name each
# other consistently: a launcher whose MimeType differs from the declared type is valid but
# never offered for a .mia file.
# Usage: check-desktop.sh DIST_SOURCE_DIR PROJECT_VERSION
set -euo pipefail
dist=$1 version=$2
fail() { echo "$*" >&2; exit 1; }
key() { sed -n "s/^$2=//p" "$dist/desktop/$1.desktop"; }
xpath() { xmllint --xpath "$2" "$1"; }

desktop-file-validate "$dist"/desktop/*.desktop
appstreamcli validate --no-net "$dist"/metainfo/*.metainfo.xml
xmllint --noout "$dist"/mime/*.xml

mime=$dist/mime/orvane-tarnello.xml
song_type=$(xpath "$mime" 'string(//*[local-name()="mime-type"]/@type)')
[ "$song_type" = audio/x-orvane-song ] || fail "song type is '$song_type'"

while read -r program categories mimetype; do
  [ "$(key "$program" Exec)" = "$program${mimetype:+ %f}" ] || fail "$program: Exec is '$(key "$program" Exec)'"
  [ "$(key "$program" Icon)" = "$program" ] || fail "$program: Icon is '$(key "$program" Icon)'"
  [ -f "$dist/icons/$program.svg" ] || fail "$program: no icon $program.svg"
  [ "$(key "$program" Categories)" = "$categories" ] || fail "$program: Categories is '$(key "$program" Categories)'"
  [ "$(key "$program" MimeType)" = "$mimetype" ] || fail "$program: MimeType is '$(key "$program" MimeType)'"

  meta=$(grep -l "<binary>$program</binary>" "$dist"/metainfo/*.metainfo.xml) || fail "$program: no metainfo"
  [ "$(xpath "$meta" 'string(//launchable[@type="desktop-id"])')" = "$program.desktop" ] ||
    fail "$meta: launchable is not $program.desktop"
  [ "$(xpath "$meta" 'string(//release[1]/@version)')" = "$version" ] ||
    fail "$meta: newest release is not $version"
  media=$(xpath "$meta" 'string(//provides/mediatype)')
  [ "$media${media:+;}" = "$mimetype" ] || fail "$meta: mediatype '$media' does not match the launcher"
done <<TABLE
orvane-tarnello AudioVideo;Audio;Midi; $song_type;
orvane-quenlo AudioVideo;Audio;Recorder;
TABLE
echo "launchers, song type and metainfo agree"
