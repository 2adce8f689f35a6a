#!/bin/sh
# Installs the build into a fresh prefix and checks what a desktop gets: the files in their places,
# a launcher and metainfo that validate, a man page that renders, and the launcher's command
# running headless from there with the installed resources and no --resources.
# Usage: install-check.sh BUILD_DIR WORK_DIR APP_ID VERSION
set -eu
build=$1 work=$2 id=$3 version=$4
prefix=$work/prefix
fail() { echo "install-check: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install failed (see $work/install.log)"

for file in bin/mandala share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/man/man1/mandala.1 \
    share/mandala/resources/ColoringPages/1024/mandala_simple_01.png share/mandala/resources/Localization/terms.tsv; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
for size in 48 64 128 256 512; do
  [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" ] || fail "the ${size}px icon was not installed"
done
[ ! -e "$prefix/share/mandala/resources/desktop" ] || fail "the desktop files were installed among the resources"

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the launcher does not validate"
else
  echo "install-check: desktop-file-validate is not installed; the launcher was not validated"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo does not validate"
else
  echo "install-check: appstreamcli is not installed; the metainfo was not validated"
fi
page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/mandala.1" 2> "$work/man.err") || fail "man -l failed"
[ ! -s "$work/man.err" ] || fail "man -l warned: $(cat "$work/man.err")"
echo "$page" | grep -q "mandala - a colouring book of mandalas" || fail "the man page has no NAME line"

said=$("$prefix/bin/mandala" --version) || fail "--version failed"
[ "$said" = "mandala $version" ] || fail "--version said '$said', not 'mandala $version'"

# The launcher's command, as a desktop runs it: found on PATH, started from another folder.
command=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$id.desktop")
[ "$command" = mandala ] || fail "the launcher runs '$command', not mandala"
cat > "$work/start.script" << SCRIPT
wait 3
expect screen index
expect-log "resources in $prefix/share/mandala/resources"
screenshot index.png
SCRIPT
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && PATH="$prefix/bin:$PATH" $command --headless --script "$work/start.script" \
  --out "$work/out" --data "$work/data") || fail "the installed app did not run its script"
[ -s "$work/out/index.png" ] || fail "the installed app wrote no screenshot"
echo "install-check: installed into $prefix and ran headless from there"
