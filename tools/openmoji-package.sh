# Shared by the scripts that copy pictures out of the OpenMoji npm package (sourced, not run):
# the pinned package, the common options, and the fetch that writes nothing until the package is
# known to be the pinned one. A script sets `tool`, `list` and `dest`, then calls
# `openmoji_options "$@"` and `openmoji_unpack`; the package is then in "$work/package".

package=openmoji
version=17.0.0
tarball_sha256=55ee7d13485dec86e9f38c1f3a645a13382d33ff97c0cd845ee824b0aef45e68
tarball=""

openmoji_options() {
  while [ $# -gt 0 ]; do
    case "$1" in
      --tarball) [ $# -ge 2 ] || { echo "$tool: --tarball needs a file" >&2; exit 2; }; tarball="$2"; shift 2 ;;
      --dest) [ $# -ge 2 ] || { echo "$tool: --dest needs a folder" >&2; exit 2; }; dest="$2"; shift 2 ;;
      *) echo "$tool: unknown option $1" >&2; exit 2 ;;
    esac
  done
}

openmoji_unpack() {
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  if [ -z "$tarball" ]; then
    (cd "$work" && npm pack --silent "$package@$version" >/dev/null)
    tarball="$work/$package-$version.tgz"
  fi
  if [ ! -f "$tarball" ] || ! echo "$tarball_sha256  $tarball" | sha256sum --check --quiet --status; then
    echo "$tool: $tarball does not match the pinned checksum of $package-$version.tgz" >&2
    exit 1
  fi
  tar -xzf "$tarball" -C "$work"
}
