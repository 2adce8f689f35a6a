#!/usr/bin/env bash
# Fetches the outline art of the Flowers and Animals pages from the npm registry into
# tools/outlineart/openmoji/: the colour and black SVG of each hexcode that
# tools/outlineart/pages.tsv lists, and the artwork's licence. The files are committed, so the
# build never runs this; tools/outlineart turns them into pages.
#
# usage: fetch-outline-art.sh [--tarball FILE] [--dest DIR]
#   --tarball uses a package file already at hand instead of fetching one; --dest writes
#   elsewhere than tools/outlineart/openmoji.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
tool=fetch-outline-art
list="$root/tools/outlineart/pages.tsv"
dest="$root/tools/outlineart/openmoji"
# shellcheck source=tools/openmoji-package.sh
source "$root/tools/openmoji-package.sh"
openmoji_options "$@"
# Nothing is written before the package is known to be the pinned one.
openmoji_unpack

hexcodes="$(grep -v '^#' "$list" | cut -f3)"
if [ -z "$hexcodes" ]; then
  echo "fetch-outline-art: no pages in $list" >&2
  exit 1
fi

# Everything is gathered beside the package first, so a missing file leaves the folder as it was.
staged="$work/staged"
mkdir -p "$staged/color" "$staged/black"
for hexcode in $hexcodes; do
  for kind in color black; do
    source="$work/package/$kind/svg/$hexcode.svg"
    if [ ! -f "$source" ]; then
      echo "fetch-outline-art: $package $version has no $kind/svg/$hexcode.svg" >&2
      exit 1
    fi
    cp "$source" "$staged/$kind/$hexcode.svg"
  done
done
cp "$work/package/LICENSE.txt" "$staged/LICENSE.txt"

mkdir -p "$dest"
rm -rf "$dest/color" "$dest/black" "$dest/LICENSE.txt"
cp -r "$staged/color" "$staged/black" "$staged/LICENSE.txt" "$dest/"

echo "fetch-outline-art: $(wc -w <<<"$hexcodes") pictures from $package $version into $dest"
