#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the game
# and kit tests in a sanitizer build, the end-to-end tests against the
# program as players get it, and one short pass of each benchmark.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
bash "$root/tools/deps.sh"

cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DSWING_SANITIZE=ON -DSWING_BENCH=OFF
cmake --build "$root/build-asan" -j"$jobs"
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" -LE e2e

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" -j"$jobs"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$root/build/bench/kit_bench" --benchmark_min_time=0.01
# Each end-to-end test has an X server of its own; a game spins a core.
ctest --test-dir "$root/build" --output-on-failure -L e2e -j"$(( (jobs + 1) / 2 ))"

# Both runs passed (the script stops at a failure): one line for the whole.
count() { ctest --test-dir "$1" -N "${@:2}" | sed -n 's/^Total Tests: //p'; }
echo "Tests: $(( $(count "$root/build-asan" -LE e2e) + $(count "$root/build" -L e2e) )) passed, 0 failed"
