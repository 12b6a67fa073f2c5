#!/usr/bin/env bash
# Makes the house ad pictures and videos of the local server (committed in media/, like the
# game's sounds, so that nothing needs the generators): art/*.svg from make_art.py, then PNGs and
# MP4s (H.264 and AAC through FFmpeg's libraries).
set -euo pipefail
cd "$(dirname "$0")"
python3 make_art.py
mkdir -p media
out=$(mktemp -d)
g++ -std=c++20 -O2 make_media.cpp -o "$out/make_media" \
  $(pkg-config --cflags --libs sdl2 SDL2_image libavformat libavcodec libavutil libswscale)
"$out/make_media" .
rm -rf "$out"
ls -l media
