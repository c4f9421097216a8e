#!/usr/bin/env bash
# Fuzzes the BMP decoder with clang's libFuzzer under the address and
# undefined-behaviour sanitizers, starting from the game's own pictures when
# a build has made them. Usage: tools/fuzz-bmp.sh [seconds, default 60]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-fuzz"
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/kit" "$root/kit/bmp_decoder.cpp" "$root/tests/fuzz/bmp_decoder_fuzz.cpp" \
    -o "$out/bmp_decoder_fuzz"
for seed in "$root"/build/素材/*.bmp; do
    [ -e "$seed" ] && cp "$seed" "$out/corpus/"
done
"$out/bmp_decoder_fuzz" -max_total_time="${1:-60}" -max_len=65536 -rss_limit_mb=1024 "$out/corpus"
