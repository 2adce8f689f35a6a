#!/usr/bin/env bash
# Measures the app's window at rest: starts the built app in a real SDL window under Xvfb on an
# empty data folder, lets it settle, then reads its CPU time and its threads' context switches over
# a quiet stretch. Prints the share of one core and the wake-ups a second; fails when they exceed
# 0.2 % and 10 a second. Usage: tools/idle-cpu.sh [BUILD_FOLDER] (default build/);
# SETTLE_SECONDS (default 15) and MEASURE_SECONDS (default 60) change the stretches.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
app="$build/mandala"
settle="${SETTLE_SECONDS:-15}"
measure="${MEASURE_SECONDS:-60}"
max_cpu_percent=0.2
max_wakeups=10

[ -x "$app" ] || { echo "idle-cpu: no app at $app (build it first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "idle-cpu: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

if [ "${IDLE_CPU_INSIDE:-}" = 1 ]; then
  data="$(mktemp -d)"
  trap 'rm -rf "$data"' EXIT
fi

# Inside the X server's session: the app in the background, the readings from /proc.
measure_inside() {
  "$app" --size 540x960 --data "$data/app" --resources "$root/resources" --log-level warning &
  local pid=$! ticks
  ticks=$(getconf CLK_TCK)
  sleep "$settle"
  kill -0 "$pid" 2>/dev/null || { echo "idle-cpu: the app ended during start-up" >&2; exit 1; }
  read_cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  read_switches() {
    cat /proc/"$pid"/task/*/status 2>/dev/null |
      awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {n += $2} END {print n}'
  }
  local cpu0 sw0 cpu1 sw1
  cpu0=$(read_cpu); sw0=$(read_switches)
  sleep "$measure"
  cpu1=$(read_cpu); sw1=$(read_switches)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v c=$((cpu1 - cpu0)) -v s=$((sw1 - sw0)) -v t="$ticks" -v d="$measure" \
      -v mc="$max_cpu_percent" -v mw="$max_wakeups" 'BEGIN {
    cpu = 100 * c / t / d; wake = s / d;
    printf "idle window, %d s at 540x960: %.3f %% of one core, %.2f wake-ups a second\n", d, cpu, wake;
    exit (cpu > mc || wake > mw) ? 1 : 0 }'
}
if [ "${IDLE_CPU_INSIDE:-}" = 1 ]; then
  measure_inside
else
  IDLE_CPU_INSIDE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi
