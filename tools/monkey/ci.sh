#!/usr/bin/env bash
# CI: the monkey on the sanitizer build. Every home table and the home room itself get two seeds
# of random play (one at 16:9, one at 4:3), then the game is killed at random moments around its
# saves, in --fast runs and in runs held to real time. Prints how long each part took.
# POMKO_MONKEY_ACTIONS overrides the actions per run.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/install-deps.sh
began=$SECONDS
cmake --preset sanitize > /dev/null
cmake --build --preset sanitize -j "$(nproc)" --target pomko  # the game only: its tests run in the debug build
built=$SECONDS
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
game=build/sanitize/app/pomko
python3 tools/monkey/monkey.py modes --game "$game" --seeds 1,2 --sizes 1920x1080,1440x1080 \
    --actions "${POMKO_MONKEY_ACTIONS:-3000}" --jobs "$(nproc)"
played=$SECONDS
python3 tools/monkey/monkey.py kill --game "$game" --times 36
python3 tools/monkey/monkey.py kill --game "$game" --times 12 --real-time  # saves on the writer thread
echo "monkey CI: build $((built - began)) s, play $((played - built)) s, kill test $((SECONDS - played)) s"
