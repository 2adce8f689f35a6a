#!/usr/bin/env bash
# Installs what is missing, builds the app and starts it; options are passed on (see --help).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build/release mandala >/dev/null
exec build/release/mandala "$@"
