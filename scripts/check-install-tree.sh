#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-install-tree.sh: installs a build into a scratch prefix and checks it as a desktop sees it.
#
#   scripts/check-install-tree.sh BUILD_DIR SCRATCH_DIR VERSION
set -euo pipefail
build=$1 root=$2 version=$3
id=org.korvane.Pavinto

fail() { echo "FAIL: $*" >&2; exit 1; }
installed() { [ -f "$root/usr/$1" ] || fail "not installed: $1"; }

rm -rf "$root"
cmake --install "$build" --component pavinto --prefix "$root/usr" >/dev/null

installed games/pavinto
[ -x "$root/usr/games/pavinto" ] || fail "games/pavinto is not executable"
installed share/man/man6/pavinto.6.gz
installed share/doc/pavinto/copyright
installed share/doc/pavinto/changelog.gz
installed "share/applications/$id.desktop"
installed "share/metainfo/$id.metainfo.xml"
installed "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 32 48 64 128 256; do
  png="share/icons/hicolor/${size}x${size}/apps/$id.png"
  installed "$png"
  file -b "$root/usr/$png" | grep -q "^PNG image data, $size x $size," \
    || fail "$png is not a $size x $size PNG: $(file -b "$root/usr/$png")"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop"
# The tree check also sees that the launchable desktop entry and the icon are there.
appstreamcli validate-tree --no-net "$root/usr"

grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo has no release $version"
zcat "$root/usr/share/doc/pavinto/changelog.gz" | head -n 1 | grep -q "^pavinto ($version)" \
  || fail "the changelog's last entry is not $version"
echo "install tree: complete and valid"
