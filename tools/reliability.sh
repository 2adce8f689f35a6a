#!/usr/bin/env bash
# The long forms of the reliability tests: the kill test with 200 kills (RELIABILITY_KILLS) at
# seeded moments (RELIABILITY_SEED, else a fresh seed, printed either way), the write-failure loops
# with the N each fault reached, the hostile data folder and the damaged files the fuzz runs found.
# BUILD names the build folder (default build/release); it is configured and built first.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build/release}
jobs=${JOBS:-$(nproc)}
export RELIABILITY_KILLS=${RELIABILITY_KILLS:-200}

echo "== build $build"
cmake -S . -B "$build" -G Ninja -DMANDALA_WERROR=ON >/dev/null
ninja -C "$build" -j "$jobs" mandala tests_reliability tests_persistence tests_platform

echo "== kills ($RELIABILITY_KILLS)"
start=$(date +%s)
"$build/tests_reliability" --gtest_brief=1 --gtest_filter='KillTest.*'
echo "kill test took $(( $(date +%s) - start )) s"

echo "== write failures (the app's log in $build/reliability-loops.log)"
"$build/tests_persistence" --gtest_brief=1 --gtest_filter='*FailureLoop*' 2>"$build/reliability-loops.log"
"$build/tests_platform" --gtest_brief=1 --gtest_filter='RemoteConfigCacheLoop*' 2>>"$build/reliability-loops.log"

echo "== hostile data folder, one app per folder, the fuzz findings"
"$build/tests_reliability" --gtest_brief=1 --gtest_filter='HostileFolderTest.*:SecondInstance*:FuzzFindings*'
"$build/tests_platform" --gtest_brief=1 --gtest_filter='DataFolderLock*'
