#!/usr/bin/env bash
# Builds one fuzz target as a libFuzzer program (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, every library of the app instrumented for coverage) in build/fuzz
# (or BUILD) and runs it for SECONDS on a scratch copy of its seed corpus, so the committed seeds
# stay small. Extra arguments go to libFuzzer, e.g. -runs=10000000 (then SECONDS is only a bound).
# A finding is written to the build folder as crash-*, leak-* or timeout-* and the exit code is
# not 0.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 ]]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS [LIBFUZZER-OPTION...]  (targets: tests/fuzz/fuzz_*.cpp)" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
if [[ ! -f tests/fuzz/$target.cpp ]]; then
  echo "fuzz.sh: no target tests/fuzz/$target.cpp" >&2
  exit 2
fi

build=${BUILD:-build/fuzz}
jobs=${JOBS:-4}

# Coverage for the code under test, not just the target file: fuzzer-no-link everywhere, the
# libFuzzer runtime only where the target links it.
flags="-O1 -g1 -fsanitize=fuzzer-no-link"
mkdir -p "$build"
(
  flock 9  # several targets may be started at once on one build folder
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DMANDALA_FUZZ=ON -DMANDALA_SANITIZE=ON \
    -DMANDALA_BENCH=OFF -DMANDALA_TOOLS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" >/dev/null
  if ! ninja -C "$build" -j "$jobs" "${target}_libfuzzer" >"$build/fuzz-build.log" 2>&1; then
    tail -n 20 "$build/fuzz-build.log" >&2
    exit 1
  fi
) 9>"$build/fuzz-build.lock"

work="$build/corpus/$target"
mkdir -p "$work"
cp -n tests/fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "== $target for at most $seconds s (corpus $work, findings in $build)"
cd "$build"
exec "./${target}_libfuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 -rss_limit_mb=4096 \
  "$@" "corpus/$target"
