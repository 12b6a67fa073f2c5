#!/usr/bin/env bash
# Makes the voice lines of Pomko, Mirra, Bruno, Lumi and the teacher and the spoken numbers 0-9
# as OGG Vorbis (22,050 Hz mono) with espeak-ng and sox.
#
# A child's voice is higher than an adult's in both its pitch and its formants: espeak-ng
# speaks at the top of its pitch range, then sox speeds the clip up by resampling, which lifts
# the formants too (espeak speaks slower to make up for the speed-up). Every clip is trimmed of
# silence, gets short fades and is normalised to -3 dBFS peak.
#
# Usage: make_voices.sh OUT_DIR   (writes OUT_DIR/voice/*.ogg and OUT_DIR/numbers/*.ogg)
set -euo pipefail

OUT=${1:?usage: make_voices.sh OUT_DIR}
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$OUT/voice" "$OUT/numbers"

# Speaker settings: espeak voice, espeak pitch (0-99), espeak words a minute, sox speed factor.
# Pomko: a young boy (about 260 Hz); Mirra: a young girl (about 335 Hz); Bruno, the bear cub: a
# slower, rounder boy's voice below Pomko's; Lumi, the penguin: a quick, chirpy voice above
# Mirra's; the teacher: a grown woman, warm and unhurried (no speed-up, so adult formants).
declare -A VOICE=([pomko]=en-us+m3 [mirra]=en-us+f4 [bruno]=en-gb+m1 [lumi]=en-us+f2 [teacher]=en-gb+f3)
declare -A PITCH=([pomko]=99 [mirra]=90 [bruno]=70 [lumi]=99 [teacher]=55)
declare -A WPM=([pomko]=120 [mirra]=135 [bruno]=105 [lumi]=140 [teacher]=150)
declare -A SPEED=([pomko]=1.48 [mirra]=1.22 [bruno]=1.3 [lumi]=1.45 [teacher]=1.0)

SERIAL=2000

# Speak TEXT as SPEAKER into a trimmed, normalised WAV. Extra sox effects (e.g. "tempo 0.8"
# or "pitch -100") may follow the text and are applied before the trim.
Speak() {
    local speaker=$1 text=$2 wav=$3
    shift 3
    espeak-ng -v "${VOICE[$speaker]}" -p "${PITCH[$speaker]}" -s "${WPM[$speaker]}" \
        -w "$TMP/raw.wav" "$text"
    sox -R -V1 "$TMP/raw.wav" -r 22050 -c 1 -b 16 "$TMP/trimmed.wav" \
        speed "${SPEED[$speaker]}" "$@" \
        gain -n -1 \
        silence 1 0.01 -42d reverse silence 1 0.01 -42d reverse
    # The fades need the trimmed length, which sox only knows once the trim is written.
    sox -R -V1 "$TMP/trimmed.wav" "$wav" fade t 0.005 -0 0.03 highpass 90 gain -n -3
}

# Pad a trimmed WAV a little at both ends and encode it.
Encode() {
    local wav=$1 ogg=$2
    sox -R -V1 "$wav" "$TMP/padded.wav" pad 0.02 0.06
    SERIAL=$((SERIAL + 1))
    oggenc -Q -q 4 -s "$SERIAL" -o "$ogg" "$TMP/padded.wav"
    printf '%s: %.2f s\n' "${ogg##*/}" "$(soxi -D "$ogg")"
}

# A laugh in a playful rhythm: "ha-ha-HA, hee-hee!", each syllable short, a little higher than
# the one before and falling in pitch as it ends.
Laugh() {
    local speaker=$1 ogg=$2 parts=() i=0
    local syllables=(ha ha ha hee hee)
    local cents=(0 100 250 300 450)
    local lengths=(0.15 0.15 0.19 0.15 0.24)
    local gaps=(0.05 0.05 0.13 0.05 0)
    for syllable in "${syllables[@]}"; do
        Speak "$speaker" "$syllable" "$TMP/syl.wav" pitch "${cents[$i]}"
        sox -R -V1 "$TMP/syl.wav" "$TMP/part$i.wav" trim 0 "${lengths[$i]}" \
            bend 0.04,-250,0.1 fade t 0.005 -0 0.06 pad 0 "${gaps[$i]}"
        parts+=("$TMP/part$i.wav")
        i=$((i + 1))
    done
    sox -R -V1 "${parts[@]}" "$TMP/laugh.wav" gain -n -3
    Encode "$TMP/laugh.wav" "$ogg"
}

Line() {
    local speaker=$1 name=$2 text=$3
    shift 3
    Speak "$speaker" "$text" "$TMP/line.wav" "$@"
    Encode "$TMP/line.wav" "$OUT/voice/voice_${speaker}_${name}.ogg"
}

for speaker in pomko mirra; do
    Line "$speaker" hello "Hello!"
    Line "$speaker" hooray "[[hU'reI]]!"
    # A long, amazed "whoooa": the vowel is drawn out without changing the pitch.
    Line "$speaker" hoow "[[wu:'oU]]!" tempo -s 0.6
    # Sad: slower and a little lower, but still the same child.
    Line "$speaker" sad "Oh, no..." tempo -s 0.8 pitch -150
    Line "$speaker" wow "Wow!"
    Line "$speaker" great "Great!"
    Laugh "$speaker" "$OUT/voice/voice_${speaker}_laugh.ogg"
done

NUMBERS=(zero one two three four five six seven eight nine)
for n in "${!NUMBERS[@]}"; do
    Speak pomko "${NUMBERS[$n]}." "$TMP/number.wav"
    Encode "$TMP/number.wav" "$OUT/numbers/number_$n.ogg"
done

# The friends of the home room and the teacher, each in their own words. They come after the
# numbers so that the files above keep their stream serials.
Line bruno hello "Hi there!"
Line bruno hooray "[[hU'reI]]!"
Line bruno hoow "[[wu:'oU]]!" tempo -s 0.6
Line bruno sad "Oh, no..." tempo -s 0.8 pitch -150
Line bruno wow "Wow!"
Line bruno great "Yummy!"
Laugh bruno "$OUT/voice/voice_bruno_laugh.ogg"

Line lumi hello "Hello hello!"
Line lumi hooray "Yippee!"
Line lumi hoow "[[wu:'oU]]!" tempo -s 0.6
Line lumi sad "Oh, dear..." tempo -s 0.8 pitch -150
Line lumi wow "Ooh, wow!"
Line lumi great "Super!"
Laugh lumi "$OUT/voice/voice_lumi_laugh.ogg"

Line teacher hello "Hello, children!"
Line teacher hooray "Hooray!"
Line teacher hoow "Oh, how lovely!"
Line teacher sad "Oh, never mind." tempo -s 0.9
Line teacher wow "Wonderful!"
Line teacher great "Well done!"
Laugh teacher "$OUT/voice/voice_teacher_laugh.ogg"
