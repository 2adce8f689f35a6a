#!/usr/bin/env bash
# Fetches the stamp pictures from the npm registry into tools/stampsheets/openmoji/: the colour SVG
# of each hexcode that tools/stampsheets/stamps.tsv lists, and the artwork's licence. The files are
# committed, so the build never runs this; tools/stampsheets turns them into sheets.
#
# usage: fetch-stamps.sh [--tarball FILE] [--dest DIR]
#   --tarball uses a package file already at hand instead of fetching one; --dest writes
#   elsewhere than tools/stampsheets/openmoji.
set -euo pipefail

package=openmoji
version=17.0.0
tarball_sha256=55ee7d13485dec86e9f38c1f3a645a13382d33ff97c0cd845ee824b0aef45e68

root="$(cd "$(dirname "$0")/.." && pwd)"
list="$root/tools/stampsheets/stamps.tsv"
dest="$root/tools/stampsheets/openmoji"
tarball=""

while [ $# -gt 0 ]; do
  case "$1" in
    --tarball) [ $# -ge 2 ] || { echo "fetch-stamps: --tarball needs a file" >&2; exit 2; }; tarball="$2"; shift 2 ;;
    --dest) [ $# -ge 2 ] || { echo "fetch-stamps: --dest needs a folder" >&2; exit 2; }; dest="$2"; shift 2 ;;
    *) echo "fetch-stamps: unknown option $1" >&2; exit 2 ;;
  esac
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -z "$tarball" ]; then
  (cd "$work" && npm pack --silent "$package@$version" >/dev/null)
  tarball="$work/$package-$version.tgz"
fi
# Nothing is written before the package is known to be the pinned one.
if [ ! -f "$tarball" ] || ! echo "$tarball_sha256  $tarball" | sha256sum --check --quiet --status; then
  echo "fetch-stamps: $tarball does not match the pinned checksum of $package-$version.tgz" >&2
  exit 1
fi
tar -xzf "$tarball" -C "$work"

hexcodes="$(grep -v '^#' "$list" | cut -f3 | sort -u)"
if [ -z "$hexcodes" ]; then
  echo "fetch-stamps: no stamps in $list" >&2
  exit 1
fi

# Everything is gathered beside the package first, so a missing file leaves the folder as it was.
staged="$work/staged"
mkdir -p "$staged/color"
for hexcode in $hexcodes; do
  source="$work/package/color/svg/$hexcode.svg"
  if [ ! -f "$source" ]; then
    echo "fetch-stamps: $package $version has no color/svg/$hexcode.svg" >&2
    exit 1
  fi
  cp "$source" "$staged/color/$hexcode.svg"
done
cp "$work/package/LICENSE.txt" "$staged/LICENSE.txt"

mkdir -p "$dest"
rm -rf "$dest/color" "$dest/LICENSE.txt"
cp -r "$staged/color" "$staged/LICENSE.txt" "$dest/"

echo "fetch-stamps: $(wc -w <<<"$hexcodes") pictures from $package $version into $dest"
