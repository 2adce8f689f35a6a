#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test twice: once in a
# normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer (all but the resource
# generators' own tests, which check committed outputs and run in the normal build); then the
# threaded tests once more under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup.sh

jobs=$(nproc)

build_and_test() {
  local dir=$1
  shift
  echo "== build $dir"
  cmake -S . -B "$dir" -G Ninja -DMANDALA_WERROR=ON "$@" >/dev/null
  ninja -C "$dir" -j "$jobs"
  echo "== test $dir"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

# Line tables only: enough for sanitizer reports, and much cheaper to compile than full debug info.
build_and_test build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DMANDALA_SANITIZE=ON -DMANDALA_BENCH=OFF -DMANDALA_TOOLS=OFF
JOBS=$jobs bash tools/tsan.sh
