#!/usr/bin/env bash
# Fuzzes the readers of outside text of the house ad network (inventory, geolocation answer,
# JSON pretty-printer) with clang's libFuzzer under the address and undefined-behaviour
# sanitizers, each for SECONDS seconds (default 180), growing the corpora in
# tests/game/ads/house/corpus/ (replayed by the ordinary tests). Usage: fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-180}
out=$(mktemp -d)
src="game/ads/house/AdGetData.cpp game/ads/house/DataPost.cpp game/toolkit/JsonTool.cpp engine/net/Url.cpp"
for target in Inventory:inventory Geolocation:geolocation FormatJson:format_json; do
  name=${target%%:*}; corpus=tests/game/ads/house/corpus/${target##*:}
  # The readers never reach the world or the log; their other callers are not linked in.
  clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. -Itests \
    $(pkg-config --cflags sdl2) tests/game/ads/house/fuzz/${name}Fuzz.cc $src -lfmt \
    tests/game/ads/house/fuzz/Stubs.cc -o "$out/$name"
  mkdir -p "$out/new_$name"
  "$out/$name" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 "$out/new_$name" "$corpus" 2>&1 | tail -12
  # Keep a small corpus: the inputs that add coverage, merged into the committed folder.
  "$out/$name" -merge=1 "$corpus" "$out/new_$name" > /dev/null 2>&1 || true
done
rm -rf "$out"
