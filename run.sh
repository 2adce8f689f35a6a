#!/usr/bin/env bash
# Installs what is missing, builds the app and starts it; options are passed on (see --help).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
# Its own build folder: test.sh builds build/release with other compiler flags.
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build/app mandala >/dev/null
exec build/app/mandala "$@"
