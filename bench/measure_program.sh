#!/usr/bin/env bash
# Plays the real program for a few seconds under a private Xvfb of the given
# size and reports what it cost: peak resident memory (VmHWM), threads, and
# the CPU time it used per second of play. Leaves a screenshot of the play.
#
#   bench/measure_program.sh [build folder] [WIDTHxHEIGHT ...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x1024 1920x1080)

work="$(mktemp -d)"
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

for size in "${sizes[@]}"; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(cat "$work/display")"

    # A fresh working folder with the pictures and a best score, so the
    # game starts without waiting for a key.
    run="$work/run-$size"
    mkdir "$run"
    ln -s "$build/素材" "$run/素材"
    printf '\x05\x00\x00\x00' >"$run/save.save"
    (cd "$run" && SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$run" exec "$build/swing") &
    game=$!
    sleep 1.5

    # Swings of 30 picture pixels about x 190, the middle of the sprite's
    # range, in the window pixels of the letterboxed picture.
    read -r centre swing < <(echo "${size/x/ }" | awk '{
        w = ($1 * 3 <= $2 * 4) ? $1 : int($2 * 4 / 3)
        printf "%d %d\n", int(($1 - w) / 2 + 190 * w / 640), int(30 * w / 640) + 1 }')
    xdotool mousemove "$centre" 300 mousedown 1
    sleep 0.1
    xdotool mouseup 1
    before=$(cpu_ticks "$game")
    start=$(date +%s.%N)
    for _ in $(seq 12); do
        xdotool mousemove_relative "$swing" 0
        sleep 0.2
        xdotool mousemove_relative -- "-$swing" 0
        sleep 0.2
    done
    after=$(cpu_ticks "$game")
    end=$(date +%s.%N)

    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$game/status")
    threads=$(awk '/Threads/ {print $2}' "/proc/$game/status")
    ticks=$(getconf CLK_TCK)
    cpu=$(echo "$before $after $start $end $ticks" |
        awk '{printf "%.0f", 100 * ($2 - $1) / $5 / ($4 - $3)}')
    echo "$size: VmHWM ${hwm} kB, ${threads} thread(s), CPU ${cpu}% of one core while playing" \
        "(screenshot /tmp/swing-play-$size.png)"

    # The game looks at Escape after each present: hold it over a frame.
    xdotool keydown Escape
    sleep 0.2
    xdotool keyup Escape
    wait "$game" || true
    game=""
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
done
