#!/usr/bin/env python3
"""Renders the game's music: seamless loops of public-domain Christmas tunes.

Each tune is a melody and a chord chart written below as note lists. The synthesiser plays the
melody on a bell, marimba, music-box or flute-like voice, adds a plucked bass and soft chord
stabs (oom-pah in 4/4, oom-pah-pah in 3/4) and a little percussion, then sox adds a soft room
and oggenc writes the OGG Vorbis file.

Loops are seamless: note tails that run past the end of the loop are folded back onto its start,
and the room is applied to two copies of the loop of which only the second is kept, so the
reverb at the start of the file is the reverb that the end of the file leaves behind.

Uses only the standard library, plus the sox and oggenc programs. Deterministic: every random
choice comes from a generator seeded per tune, and sox runs in repeatable mode.

Usage: make_music.py OUT_DIR [--only NAME ...]
"""

import argparse
import array
import math
import os
import random
import subprocess
import sys
import tempfile
import wave
from dataclasses import dataclass, field

RATE = 44100
PEAK_DB = -6.0  # the music sits a little below the effects and voices (-3 dBFS)

NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

CHORD_SHAPES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "6": (0, 4, 7, 9),
}


@dataclass
class Tune:
    """One loop: the melody and chords as text, and how to play them."""

    name: str
    title: str
    bpm: float
    beatsPerBar: int
    melody: str  # "NOTE:BEATS ..." with NOTE like G4, F#4, Bb3 or r (rest); bars split by |
    chords: str  # "CHORD:BEATS ..." with CHORD like G, Em, D7
    melodyVoice: str
    chordVoice: str = "marimba"
    percussion: str = "none"  # none, sleigh or shaker
    seed: int = 1
    melodyGain: float = 0.55
    doubleOctave: bool = False  # a soft bell an octave above the melody
    parsedMelody: list = field(default_factory=list)
    parsedChords: list = field(default_factory=list)


# ---------------------------------------------------------------- the tunes (all public domain)

JINGLE_BELLS = Tune(
    name="music_home", title="Jingle Bells (J. L. Pierpont, 1857)", bpm=144, beatsPerBar=4,
    melody="""
        B4:1 B4:1 B4:2 | B4:1 B4:1 B4:2 | B4:1 D5:1 G4:1.5 A4:.5 | B4:4 |
        C5:1 C5:1 C5:1.5 C5:.5 | C5:1 B4:1 B4:1 B4:.5 B4:.5 | B4:1 A4:1 A4:1 B4:1 | A4:2 D5:2 |
        B4:1 B4:1 B4:2 | B4:1 B4:1 B4:2 | B4:1 D5:1 G4:1.5 A4:.5 | B4:4 |
        C5:1 C5:1 C5:1.5 C5:.5 | C5:1 B4:1 B4:1 B4:.5 B4:.5 | D5:1 D5:1 C5:1 A4:1 | G4:3 r:1
    """,
    chords="""
        G:4 G:4 G:4 G:4 | C:4 G:4 A7:4 D7:4 | G:4 G:4 G:4 G:4 | C:4 G:4 D7:4 G:4
    """,
    melodyVoice="bell", percussion="sleigh", seed=11, doubleOctave=False,
)

WE_WISH_YOU = Tune(
    name="music_ingame_1", title="We Wish You a Merry Christmas (traditional)", bpm=150,
    beatsPerBar=3,
    melody="""
        G4:1 G4:.5 A4:.5 G4:.5 F#4:.5 | E4:1 E4:1 E4:1 | A4:1 A4:.5 B4:.5 A4:.5 G4:.5 |
        F#4:1 D4:1 D4:1 | B4:1 B4:.5 C5:.5 B4:.5 A4:.5 | G4:1 E4:1 D4:.5 D4:.5 |
        E4:1 A4:1 F#4:1 | G4:2 D4:1 |
        G4:1 G4:1 G4:1 | F#4:2 F#4:1 | G4:1 F#4:1 E4:1 | D4:2 A4:1 |
        B4:1 A4:1 G4:1 | D5:1 D4:1 D4:.5 D4:.5 | E4:1 A4:1 F#4:1 | G4:2 D4:1
    """,
    chords="""
        G:3 C:3 A7:3 D:3 | B7:3 Em:3 C:1 D7:2 G:3 |
        G:3 D:3 A7:3 D:3 | G:3 G:3 C:1 D7:2 G:3
    """,
    melodyVoice="marimba", chordVoice="musicbox", percussion="shaker", seed=22,
    melodyGain=0.6, doubleOctave=True,
)

DECK_THE_HALLS = Tune(
    name="music_ingame_2", title="Deck the Halls (traditional Welsh)", bpm=144, beatsPerBar=4,
    melody="""
        D5:1.5 C5:.5 B4:1 A4:1 | G4:1 A4:1 B4:1 G4:1 |
        A4:.5 B4:.5 C5:.5 A4:.5 B4:1.5 A4:.5 | G4:1 F#4:1 G4:2 |
        D5:1.5 C5:.5 B4:1 A4:1 | G4:1 A4:1 B4:1 G4:1 |
        A4:.5 B4:.5 C5:.5 A4:.5 B4:1.5 A4:.5 | G4:1 F#4:1 G4:2 |
        A4:1.5 B4:.5 C5:1 A4:1 | B4:1.5 C5:.5 D5:1 A4:1 |
        B4:.5 C#5:.5 D5:1 E5:.5 F#5:.5 G5:1 | F#5:1 E5:1 D5:2 |
        D5:1.5 C5:.5 B4:1 A4:1 | G4:1 A4:1 B4:1 G4:1 |
        E5:.5 E5:.5 E5:.5 E5:.5 D5:1.5 C5:.5 | B4:1 A4:1 G4:2
    """,
    chords="""
        G:4 C:2 G:2 Am:2 G:2 D7:2 G:2 | G:4 C:2 G:2 Am:2 G:2 D7:2 G:2 |
        D7:4 G:2 D:2 Bm:2 A7:2 D:4 | G:4 C:2 G:2 C:2 G:2 G:1 D7:1 G:2
    """,
    melodyVoice="musicbox", percussion="shaker", seed=33, melodyGain=0.6,
)

O_CHRISTMAS_TREE = Tune(
    name="music_ingame_3", title="O Christmas Tree (German folk tune)", bpm=116, beatsPerBar=3,
    melody="""
        G4:.75 G4:.25 G4:1.5 A4:.5 | B4:.75 B4:.25 B4:1.5 B4:.5 | A4:.5 B4:.5 C5:1 F#4:1 |
        A4:1 G4:1 D4:1 |
        G4:.75 G4:.25 G4:1.5 A4:.5 | B4:.75 B4:.25 B4:1.5 B4:.5 | A4:.5 B4:.5 C5:1 F#4:1 |
        A4:1 G4:1 D5:1 |
        D5:.75 B4:.25 E5:1.5 D5:.5 | D5:.75 C5:.25 C5:1.5 C5:.5 | C5:.75 A4:.25 D5:1.5 C5:.5 |
        C5:.75 B4:.25 B4:1 D4:1 |
        G4:.75 G4:.25 G4:1.5 A4:.5 | B4:.75 B4:.25 B4:1.5 B4:.5 | A4:.5 B4:.5 C5:1 F#4:1 |
        A4:1 G4:1 D4:1
    """,
    chords="""
        G:3 G:3 D7:3 D7:1 G:2 | G:3 G:3 D7:3 D7:1 G:2 |
        G:1 C:2 D7:3 D7:3 G:3 | G:3 G:3 D7:3 D7:1 G:2
    """,
    melodyVoice="flute", chordVoice="marimba", percussion="none", seed=44, melodyGain=0.5,
    doubleOctave=True,
)

TUNES = [JINGLE_BELLS, WE_WISH_YOU, DECK_THE_HALLS, O_CHRISTMAS_TREE]


# ---------------------------------------------------------------- parsing

def NoteToMidi(note):
    """Turns "F#4" into 66; middle C is C4 = 60."""
    letter, rest = note[0].upper(), note[1:]
    step = NOTE_STEPS[letter]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


def ParseEvents(text):
    """Turns "A:1 B:.5 | C:2" into [("A", 1.0), ("B", 0.5), ("C", 2.0)]."""
    events = []
    for token in text.replace("|", " ").split():
        name, beats = token.split(":")
        events.append((name, float(beats)))
    return events


def ParseChord(symbol):
    """Turns "F#m7" into (root pitch class, intervals)."""
    size = 2 if len(symbol) > 1 and symbol[1] in "#b" else 1
    root = NoteToMidi(symbol[:size] + "0") % 12
    return root, CHORD_SHAPES[symbol[size:]]


def PrepareTune(tune):
    tune.parsedMelody = ParseEvents(tune.melody)
    tune.parsedChords = ParseEvents(tune.chords)
    melodyBeats = sum(b for _, b in tune.parsedMelody)
    chordBeats = sum(b for _, b in tune.parsedChords)
    if abs(melodyBeats - chordBeats) > 1e-9 or melodyBeats % tune.beatsPerBar:
        sys.exit(f"{tune.name}: melody has {melodyBeats} beats, chords {chordBeats}, "
                 f"bars of {tune.beatsPerBar}")
    return melodyBeats


# ---------------------------------------------------------------- voices

def MidiToHz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# (frequency ratio, amplitude, decay time constant in seconds)
PARTIALS = {
    "bell": [(1.0, 1.0, 0.9), (2.0, 0.30, 0.45), (3.0, 0.12, 0.25), (4.2, 0.10, 0.15),
             (5.4, 0.05, 0.09)],
    "marimba": [(1.0, 1.0, 0.45), (4.0, 0.22, 0.06), (9.9, 0.05, 0.02)],
    "musicbox": [(1.0, 1.0, 0.7), (2.0, 0.18, 0.35), (3.0, 0.10, 0.2), (5.8, 0.05, 0.06)],
    "pluckbass": [(1.0, 1.0, 0.5), (2.0, 0.35, 0.25), (3.0, 0.12, 0.12)],
}


def Envelope(i, attack, holdEnd, release):
    """Linear attack, then full level until holdEnd, then an exponential release."""
    if i < attack:
        return i / attack
    if i < holdEnd:
        return 1.0
    return math.exp(-(i - holdEnd) / release)


def RenderStruck(voice, hz, holdSeconds):
    """A struck or plucked tone: decaying partials, damped softly after the note ends."""
    partials = [(hz * r, a, d) for r, a, d in PARTIALS[voice] if hz * r < RATE * 0.45]
    attack = int(0.004 * RATE)
    holdEnd = int(holdSeconds * RATE)
    release = 0.10 * RATE
    length = holdEnd + int(5 * release)
    out = array.array("f", bytes(4 * length))
    for freq, amp, decay in partials:
        w = 2.0 * math.pi * freq / RATE
        k = -1.0 / (decay * RATE)
        for i in range(length):
            out[i] += amp * math.exp(k * i) * math.sin(w * i)
    for i in range(length):
        out[i] *= Envelope(i, attack, holdEnd, release)
    FadeTail(out)
    return out


def RenderFlute(hz, holdSeconds):
    """A breathy, sustained tone with gentle vibrato that grows after the start."""
    attack = int(0.035 * RATE)
    holdEnd = int(max(holdSeconds - 0.03, 0.05) * RATE)
    release = 0.06 * RATE
    length = holdEnd + int(5 * release)
    out = array.array("f", bytes(4 * length))
    phase = 0.0
    for i in range(length):
        t = i / RATE
        depth = 0.004 * min(1.0, max(0.0, (t - 0.12) / 0.25))
        phase += 2.0 * math.pi * hz * (1.0 + depth * math.sin(2.0 * math.pi * 5.2 * t)) / RATE
        tone = math.sin(phase) + 0.22 * math.sin(2 * phase) + 0.06 * math.sin(3 * phase)
        out[i] = tone * Envelope(i, attack, holdEnd, release) * (1.0 - 0.25 * min(t, 1.0))
    FadeTail(out)
    return out


def FadeTail(out, seconds=0.004):
    n = min(len(out), int(seconds * RATE))
    for j in range(n):
        out[len(out) - 1 - j] *= j / n


class NoteCache:
    """Renders each (voice, pitch, length) once; tunes repeat the same notes a lot."""

    def __init__(self):
        self.notes = {}

    def Get(self, voice, midi, holdSeconds):
        key = (voice, midi, round(holdSeconds, 4))
        if key not in self.notes:
            hz = MidiToHz(midi)
            if voice == "flute":
                self.notes[key] = RenderFlute(hz, holdSeconds)
            else:
                self.notes[key] = RenderStruck(voice, hz, holdSeconds)
        return self.notes[key]


# ---------------------------------------------------------------- percussion

def OnePoleHighpass(samples, cutoff):
    a = math.exp(-2.0 * math.pi * cutoff / RATE)
    out = array.array("f", bytes(4 * len(samples)))
    prevIn = prevOut = 0.0
    for i, x in enumerate(samples):
        prevOut = a * (prevOut + x - prevIn)
        prevIn = x
        out[i] = prevOut
    return out


def RenderJingle(rng):
    """One shake of a sleigh bell: a cluster of high inharmonic rings over a hiss."""
    length = int(0.16 * RATE)
    out = array.array("f", bytes(4 * length))
    for _ in range(7):
        freq = rng.uniform(3800.0, 8500.0)
        start = rng.randint(0, int(0.012 * RATE))
        decay = rng.uniform(0.025, 0.06) * RATE
        amp = rng.uniform(0.3, 1.0)
        w = 2.0 * math.pi * freq / RATE
        for i in range(start, length):
            out[i] += amp * math.exp(-(i - start) / decay) * math.sin(w * (i - start))
    noise = array.array("f", (rng.uniform(-1.0, 1.0) for _ in range(length)))
    noise = OnePoleHighpass(OnePoleHighpass(noise, 5000.0), 5000.0)
    for i in range(length):
        out[i] = 0.25 * out[i] + 0.6 * noise[i] * math.exp(-i / (0.03 * RATE))
    FadeTail(out)
    return out


def RenderShaker(rng):
    """A soft egg-shaker grain: band-limited hiss with a quick swell."""
    length = int(0.09 * RATE)
    noise = array.array("f", (rng.uniform(-1.0, 1.0) for _ in range(length)))
    noise = OnePoleHighpass(noise, 3000.0)
    out = array.array("f", bytes(4 * length))
    smooth = 0.0
    for i in range(length):
        smooth += 0.5 * (noise[i] - smooth)
        t = i / length
        out[i] = smooth * (t / 0.15 if t < 0.15 else math.exp(-(t - 0.15) * 6.0))
    return out


# ---------------------------------------------------------------- arrangement

class Mixer:
    """A loop-length buffer; anything placed past the end wraps round to the start."""

    def __init__(self, length):
        self.buffer = array.array("f", bytes(4 * length))

    def Add(self, samples, start, gain):
        buf = self.buffer
        n = len(buf)
        for j, x in enumerate(samples):
            buf[(start + j) % n] += gain * x


def BeatToSample(beat, bpm):
    return int(round(beat * 60.0 / bpm * RATE))


def PlaceMelody(tune, mixer, cache, rng):
    beat = 0.0
    secondsPerBeat = 60.0 / tune.bpm
    for name, beats in tune.parsedMelody:
        if name != "r":
            midi = NoteToMidi(name)
            hold = beats * secondsPerBeat * 0.92
            start = BeatToSample(beat, tune.bpm)
            accent = 1.0 if beat % tune.beatsPerBar == 0 else 0.88
            gain = tune.melodyGain * accent * rng.uniform(0.93, 1.0)
            mixer.Add(cache.Get(tune.melodyVoice, midi, hold), start, gain)
            if tune.doubleOctave:
                mixer.Add(cache.Get("bell", midi + 12, hold), start, gain * 0.16)
        beat += beats


def ChordTones(symbol, low=55, high=67):
    """The chord's tones, each moved into the octave band [low, high)."""
    root, shape = ParseChord(symbol)
    tones = []
    for interval in shape:
        pitch = root + interval
        while pitch < low:
            pitch += 12
        while pitch >= high:
            pitch -= 12
        tones.append(pitch)
    return sorted(tones), root


def PlaceAccompaniment(tune, mixer, cache, rng):
    """Bass on the strong beats (root, then fifth), soft chord stabs on the others."""
    beat = 0.0
    secondsPerBeat = 60.0 / tune.bpm
    for symbol, beats in tune.parsedChords:
        tones, root = ChordTones(symbol)
        bassRoot = 40 + (root - 40) % 12  # E2..D#3
        for k in range(int(round(beats))):
            at = beat + k
            inBar = at % tune.beatsPerBar
            start = BeatToSample(at, tune.bpm)
            if k == 0 or inBar == 0 or (tune.beatsPerBar == 4 and inBar == 2):
                pitch = bassRoot if inBar == 0 or k == 0 else bassRoot + 7
                if pitch > 52:
                    pitch -= 12
                hold = secondsPerBeat * 0.9
                mixer.Add(cache.Get("pluckbass", pitch, hold), start, 0.42 * rng.uniform(0.95, 1))
            else:
                hold = secondsPerBeat * 0.45
                for pitch in tones:
                    mixer.Add(cache.Get(tune.chordVoice, pitch, hold), start,
                              0.085 * rng.uniform(0.9, 1.0))
        beat += beats


def PlacePercussion(tune, mixer, rng, totalBeats):
    if tune.percussion == "none":
        return
    render = RenderJingle if tune.percussion == "sleigh" else RenderShaker
    grains = [render(rng) for _ in range(4)]
    for step in range(int(totalBeats * 2)):
        beat = step / 2.0
        onBeat = step % 2 == 0
        backBeat = onBeat and int(beat) % tune.beatsPerBar in ((1, 3) if tune.beatsPerBar == 4
                                                               else (1, 2))
        gain = 0.16 if backBeat else (0.09 if onBeat else 0.06)
        if tune.percussion == "shaker":
            gain *= 0.8
        mixer.Add(grains[rng.randrange(len(grains))], BeatToSample(beat, tune.bpm),
                  gain * rng.uniform(0.85, 1.0))


def RenderTune(tune):
    totalBeats = PrepareTune(tune)
    rng = random.Random(tune.seed)
    mixer = Mixer(BeatToSample(totalBeats, tune.bpm))
    cache = NoteCache()
    PlaceMelody(tune, mixer, cache, rng)
    PlaceAccompaniment(tune, mixer, cache, rng)
    PlacePercussion(tune, mixer, rng, totalBeats)
    return mixer.buffer


# ---------------------------------------------------------------- output

def WriteWav(path, samples, repeats=1):
    peak = max(1e-9, max(abs(x) for x in samples))
    scale = 0.7 * 32767.0 / peak
    pcm = array.array("h", (int(round(x * scale)) for x in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        for _ in range(repeats):
            w.writeframes(pcm.tobytes())


def EncodeLoop(tune, samples, outDir, serial):
    """Adds the room on two copies of the loop, keeps the second, normalises, encodes."""
    length = len(samples)
    with tempfile.TemporaryDirectory() as tmp:
        dry = os.path.join(tmp, "dry.wav")
        wet = os.path.join(tmp, "wet.wav")
        WriteWav(dry, samples, repeats=2)
        subprocess.run(["sox", "-R", "-V1", dry, wet, "lowpass", "7000", "reverb", "28", "50",
                        "70", "100", "12", "trim", f"{length}s", f"{length}s",
                        "gain", "-n", str(PEAK_DB)], check=True)
        out = os.path.join(outDir, tune.name + ".ogg")
        subprocess.run(["oggenc", "-Q", "-q", "3", "-s", str(serial), "-t", tune.title,
                        "-o", out, wet], check=True)
    print(f"{tune.name}.ogg: {tune.title}, {length / RATE:.2f} s")


def Main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outDir")
    parser.add_argument("--only", nargs="*", default=None, help="tune names to render")
    args = parser.parse_args()
    os.makedirs(args.outDir, exist_ok=True)
    for index, tune in enumerate(TUNES):
        if args.only and tune.name not in args.only:
            continue
        EncodeLoop(tune, RenderTune(tune), args.outDir, serial=1000 + index)


if __name__ == "__main__":
    Main()
