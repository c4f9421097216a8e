#!/usr/bin/env bash
# Runs kit_bench under a private Xvfb of each given size, one after another,
# and prints the median of five repetitions of each case: the kit and plain
# SDL side by side, on the same X server and in the same run.
#
#   bench/screen_sizes.sh [build folder] [case filter] [WIDTHxHEIGHT ...]
#   bench/screen_sizes.sh build 'play_frame/(draw|show)' 640x480 1920x1080 3840x2160
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
filter="${2:-play_frame|start_up}"
shift 2 || shift $#
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 1920x1080 3840x2160)

work="$(mktemp -d)"
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

for size in "${sizes[@]}"; do
    : >"$work/display"
    # Without -noreset the server starts over whenever its last client
    # leaves, and refuses the next case's connection while it does.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    echo "== $size"
    DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$build/bench/kit_bench" --benchmark_filter="$filter" --benchmark_repetitions=5 \
        --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|ERROR' || true
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
done
