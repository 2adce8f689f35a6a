#!/usr/bin/env bash
# Installs what is missing and builds with warnings as errors twice. The normal build compiles the
# app, the benchmarks and the resource generators and runs the generators' checks of the committed
# outputs, the install check and the layering check. The build under AddressSanitizer and
# UndefinedBehaviorSanitizer runs every other test: the unit tests, the fuzz drivers, the
# reliability tests and the end-to-end scripts (the tests' own code is built at -O0 in both, so
# building it twice would check nothing more). Then the threaded tests run under ThreadSanitizer.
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
build_and_test build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DMANDALA_TESTS=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DMANDALA_SANITIZE=ON -DMANDALA_BENCH=OFF -DMANDALA_TOOLS=OFF
JOBS=$jobs bash tools/tsan.sh
