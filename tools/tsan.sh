#!/usr/bin/env bash
# Builds the tests of the compositor's thread pool and of the background file writer under
# ThreadSanitizer in build/tsan and runs them; a reported race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}

echo "== build build/tsan"
cmake -S . -B build/tsan -G Ninja -DMANDALA_WERROR=ON -DMANDALA_TSAN=ON -DMANDALA_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" >/dev/null
ninja -C build/tsan -j "$jobs" tests_threads

echo "== test build/tsan"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
build/tsan/tests_threads --gtest_brief=1 \
  --gtest_filter='Compositor*:*CacheTest*:FileSystem*:BackgroundWrite*:FadeOnce*:ThreadCount*:Notification*:RawFileWriter*:RawFileWriting*'
