#!/usr/bin/env bash
# Fetches the stamp pictures from the npm registry into tools/stampsheets/openmoji/: the colour SVG
# of each hexcode that tools/stampsheets/stamps.tsv lists, and the artwork's licence. The files are
# committed, so the build never runs this; tools/stampsheets turns them into sheets.
#
# usage: fetch-stamps.sh [--tarball FILE] [--dest DIR]
#   --tarball uses a package file already at hand instead of fetching one; --dest writes
#   elsewhere than tools/stampsheets/openmoji.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
tool=fetch-stamps
list="$root/tools/stampsheets/stamps.tsv"
dest="$root/tools/stampsheets/openmoji"
# shellcheck source=tools/openmoji-package.sh
source "$root/tools/openmoji-package.sh"
openmoji_options "$@"
# Nothing is written before the package is known to be the pinned one.
openmoji_unpack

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
