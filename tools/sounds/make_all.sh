#!/usr/bin/env bash
# Regenerates every sound of the game into assets/sounds/ (music, sfx, voice, numbers).
# Needs python3, sox, oggenc and espeak-ng; the output is the same on every run.
#
# Usage: tools/sounds/make_all.sh [OUT_DIR]   (default: assets/sounds of this checkout)
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
OUT=$(realpath -m "${1:-"$HERE/../../assets/sounds"}")

for tool in python3 sox soxi oggenc espeak-ng; do
    command -v "$tool" >/dev/null || { echo "make_all.sh: $tool is missing" >&2; exit 1; }
done

mkdir -p "$OUT/music" "$OUT/sfx" "$OUT/voice" "$OUT/numbers"
python3 "$HERE/make_music.py" "$OUT/music"
python3 "$HERE/make_sfx.py" "$OUT/sfx"
bash "$HERE/make_voices.sh" "$OUT"
echo "make_all.sh: $(find "$OUT" -type f | wc -l) files, $(du -sh "$OUT" | cut -f1) in $OUT"
