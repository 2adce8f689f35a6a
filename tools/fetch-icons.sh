#!/usr/bin/env bash
# Fetches the app's icons from the npm registry into resources/Icons/, one SVG per role, named by
# the role, as the icon table in docs/style.md lists them; also writes their licence. The icons
# are committed, so the build never runs this.
set -euo pipefail

package=lucide-static
version=1.94.0
tarball_sha256=87657154b89374c1d11842cfe2e86f128d5a0991ef28324e6442d8b1ec8fe124

root="$(cd "$(dirname "$0")/.." && pwd)"
guide="$root/docs/style.md"
dest="$root/resources/Icons"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$package@$version" >/dev/null)
tarball="$work/$package-$version.tgz"
if ! echo "$tarball_sha256  $tarball" | sha256sum --check --quiet --status; then
  echo "fetch-icons: $package-$version.tgz does not match its pinned checksum" >&2
  exit 1
fi
tar -xzf "$tarball" -C "$work"

# Rows of the guide's icon table: | `role` | `source` | where |
table="$(sed -n '/^## Icons$/,/^## /p' "$guide" | sed -n 's/^| `\([a-z0-9-]*\)` | `\([a-z0-9-]*\)` |.*/\1 \2/p')"
if [ -z "$table" ]; then
  echo "fetch-icons: no icon table in $guide" >&2
  exit 1
fi

mkdir -p "$dest"
rm -f "$dest"/*.svg
while read -r role source; do
  if [ ! -f "$work/package/icons/$source.svg" ]; then
    echo "fetch-icons: $package has no icon '$source' (role '$role')" >&2
    exit 1
  fi
  cp "$work/package/icons/$source.svg" "$dest/$role.svg"
done <<<"$table"

{
  echo "The SVG icons in this folder are Lucide icons from the npm package $package $version"
  echo "(https://lucide.dev), renamed after their role in the app and otherwise unchanged;"
  echo "docs/style.md lists which Lucide icon each file is. Their licence follows."
  echo
  cat "$work/package/LICENSE"
} >"$dest/LICENSE"

echo "fetch-icons: $(wc -l <<<"$table") icons from $package $version into $dest"
