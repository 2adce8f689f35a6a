#!/usr/bin/env bash
# The soak: one long headless session under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer (script by tools/soak/make-soak-script.py: 200 page openings and savings, 10 000
# fills, 1 000 brush strokes, 500 stamps and texts, undo runs of 100, pinches and pans). Prints
# what ran, the run time and the resident size at the end of each quarter; fails (exit code 1) on
# a sanitizer report, a failed run, or a last quarter more than 5 % above the first. A benchmark:
# not in the test command.
#   BUILD       the sanitizer build folder (default build/sanitize, configured as the test command does)
#   SOAK_SEED   the script's seed (default 1); SOAK_VISITS its page openings (default 200)
#   SOAK_WIDTH  the screen's width, its height 16:9 of it (default 540: a small phone, so that the
#               whole soak takes some twenty minutes under the sanitizers)
#   JOBS        build jobs (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build/sanitize}
seed=${SOAK_SEED:-1}
visits=${SOAK_VISITS:-200}
width=${SOAK_WIDTH:-540}
height=$(( width * 16 / 9 ))
jobs=${JOBS:-4}
out="$build/soak"

echo "== build $build (mandala)"
cmake -S . -B "$build" -G Ninja -DMANDALA_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DMANDALA_SANITIZE=ON -DMANDALA_BENCH=OFF -DMANDALA_TOOLS=OFF >/dev/null
ninja -C "$build" -j "$jobs" mandala >/dev/null

rm -rf "$out"
mkdir -p "$out/data"
python3 tools/soak/make-soak-script.py "$out/soak.script" --visits "$visits" --seed "$seed" --width "$width"
echo "== soak: $visits visits, seed $seed, ${width}x$height, $(wc -l <"$out/soak.script") script lines (log in $out/app.log)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LANGUAGE=en
start=$(date +%s)
"$build/mandala" --headless --size "${width}x$height" --script "$out/soak.script" --out "$out" --data "$out/data" \
  --resources resources --seed "$seed" 2>"$out/app.log" &
app=$!

# The script holds each quarter's state for a second of frames after its dump: read the size then.
declare -a rss
quarter=1
while kill -0 "$app" 2>/dev/null; do
  if [[ $quarter -le 4 && -f "$out/quarter-$quarter.json" ]]; then
    rss[$quarter]=$(awk '/^VmRSS:/ {print $2}' "/proc/$app/status" 2>/dev/null || echo 0)
    echo "quarter $quarter: resident $(( ${rss[$quarter]:-0} / 1024 )) MiB after $(( $(date +%s) - start )) s"
    quarter=$((quarter + 1))
  fi
  sleep 0.2
done
code=0
wait "$app" || code=$?
seconds=$(( $(date +%s) - start ))

python3 - "$out" <<'EOF'
import glob, json, sys
script = open(sys.argv[1] + "/soak.script").read().split("\n")
def count(prefix):
    return sum(1 for line in script if line.startswith(prefix))
texts = count('type "Soak')  # each text also taps the font bar
print("script: %d openings and savings, %d fill taps, %d drags (strokes and pans), %d pinches, %d stamps, "
      "%d texts, %d undo presses" % (count("open-"), count("tap ") - texts, count("drag "), count("pinch "),
                                     count('tap-button "General stamps'), texts, count("key undo")))
totals = {"undoCount": 0, "fills": 0, "lines": 0, "stamps": 0, "texts": 0}
visits = sorted(glob.glob(sys.argv[1] + "/visit-*.json"))
for path in visits:
    state = json.load(open(path))
    for key in totals:
        value = state.get(key) or 0
        totals[key] += len(value) if isinstance(value, list) else value
print("at the ends of %d visits: %d undo steps recorded, %d fills showing (a region filled again keeps one), "
      "%d lines, %d stamps, %d texts" % (len(visits), totals["undoCount"], totals["fills"], totals["lines"],
                                        totals["stamps"], totals["texts"]))
EOF

findings=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$out/app.log" || true)
echo "run time: $seconds s; exit code $code; sanitizer reports: $findings"
failed=0
if [[ $code -ne 0 || $findings -ne 0 ]]; then
  grep -m 5 -E 'mandala:|ERROR: |runtime error:|SUMMARY' "$out/app.log" || true
  failed=1
fi
if [[ -z ${rss[1]:-} || -z ${rss[4]:-} || ${rss[1]} -eq 0 ]]; then
  echo "the resident size of a quarter was not read"
  failed=1
else
  growth=$(python3 -c "print('%.1f' % (100.0 * (${rss[4]} - ${rss[1]}) / ${rss[1]}))")
  echo "resident size: first quarter $(( rss[1] / 1024 )) MiB, last quarter $(( rss[4] / 1024 )) MiB, growth $growth %"
  if python3 -c "import sys; sys.exit(0 if $growth <= 5.0 else 1)"; then :; else
    echo "the last quarter grew more than 5 %"
    failed=1
  fi
fi
exit $failed
