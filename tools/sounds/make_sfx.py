#!/usr/bin/env python3
"""Synthesises the game's sound effects as 22,050 Hz mono 16-bit WAV files.

Every effect is built from a few plain pieces (swept sines, filtered noise, envelopes), kept
soft and friendly for small children, and normalised to the same peak as the voices
(-3 dBFS). Effects that are mostly noise are also held below a loudness ceiling, so that a
whoosh does not sound louder than a chime of the same peak.

Uses only the standard library. Deterministic: each effect draws its noise from its own
seeded generator.

Usage: make_sfx.py OUT_DIR
"""

import array
import math
import os
import random
import sys
import wave

RATE = 22050
PEAK_DB = -3.0
RMS_CEILING_DB = -15.0


# ---------------------------------------------------------------- building blocks

def Silence(seconds):
    return array.array("f", bytes(4 * int(seconds * RATE)))


def Mix(into, samples, startSeconds=0.0, gain=1.0):
    """Adds samples into the buffer from startSeconds on; what runs past its end is dropped."""
    start = int(startSeconds * RATE)
    for j in range(min(len(samples), len(into) - start)):
        into[start + j] += gain * samples[j]
    return into


def Sweep(seconds, startHz, endHz, harmonics=((1, 1.0),), curve=1.0):
    """A tone gliding from startHz to endHz (exponentially), with the given harmonics."""
    n = int(seconds * RATE)
    out = array.array("f", bytes(4 * n))
    phase = 0.0
    for i in range(n):
        t = (i / n) ** curve
        hz = startHz * (endHz / startHz) ** t
        phase += 2.0 * math.pi * hz / RATE
        out[i] = sum(a * math.sin(k * phase) for k, a in harmonics)
    return out


def Noise(seconds, rng):
    return array.array("f", (rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))))


def Shape(samples, attack, decay, hold=0.0):
    """Linear attack (s), flat hold (s), then exponential decay with time constant decay (s)."""
    for i in range(len(samples)):
        t = i / RATE
        if t < attack:
            g = t / attack
        elif t < attack + hold:
            g = 1.0
        else:
            g = math.exp(-(t - attack - hold) / decay)
        samples[i] *= g
    return FadeEnds(samples)


def FadeEnds(samples, seconds=0.003):
    n = min(len(samples) // 2, int(seconds * RATE))
    for j in range(n):
        samples[j] *= j / n
        samples[len(samples) - 1 - j] *= j / n
    return samples


class Biquad:
    """A second-order filter (RBJ cookbook); the centre may move from sample to sample."""

    def __init__(self, kind, q):
        self.kind, self.q = kind, q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0

    def Coefficients(self, hz):
        w = 2.0 * math.pi * min(hz, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2.0 * self.q)
        c = math.cos(w)
        if self.kind == "band":
            b = (alpha, 0.0, -alpha)
        elif self.kind == "low":
            b = ((1 - c) / 2, 1 - c, (1 - c) / 2)
        else:
            b = ((1 + c) / 2, -(1 + c), (1 + c) / 2)
        a0 = 1 + alpha
        return [x / a0 for x in b], (-2 * c / a0, (1 - alpha) / a0)

    def Run(self, samples, hzAt):
        """Filters samples; hzAt(fraction of the way through) gives the cut-off or centre."""
        out = array.array("f", bytes(4 * len(samples)))
        n = len(samples)
        coeffs = None
        for i, x in enumerate(samples):
            if i % 32 == 0:
                coeffs = self.Coefficients(hzAt(i / n))
            (b0, b1, b2), (a1, a2) = coeffs
            y = b0 * x + b1 * self.x1 + b2 * self.x2 - a1 * self.y1 - a2 * self.y2
            self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
            out[i] = y
        return out


def Filter(samples, kind, hz, q=0.707):
    hzAt = hz if callable(hz) else (lambda _f: hz)
    return Biquad(kind, q).Run(samples, hzAt)


def Bell(hz, seconds, decay, brightness=0.35):
    """A small struck bell: fundamental plus inharmonic overtones that die away faster."""
    n = int(seconds * RATE)
    out = array.array("f", bytes(4 * n))
    partials = [(1.0, 1.0, decay), (2.76, brightness, decay * 0.4), (5.4, brightness * 0.4,
                                                                         decay * 0.2)]
    for ratio, amp, d in partials:
        w = 2.0 * math.pi * hz * ratio / RATE
        if hz * ratio >= RATE * 0.45:
            continue
        for i in range(n):
            out[i] += amp * math.exp(-i / (d * RATE)) * math.sin(w * i)
    return Shape(out, 0.002, 1e9)


# ---------------------------------------------------------------- the effects

def MakeClick(rng):
    """A soft, round "tok": a quick falling blip with a tiny breath of noise."""
    body = Shape(Sweep(0.07, 1500.0, 700.0, ((1, 1.0), (2, 0.15))), 0.001, 0.018)
    tap = Shape(Filter(Noise(0.02, rng), "band", 3000.0, 1.2), 0.0005, 0.004)
    return Mix(Mix(Silence(0.08), body), tap, gain=0.5)


def MakeDraw(rng):
    """A crayon scratch: grainy band-passed noise in a few irregular strokes."""
    seconds = 0.5
    grain = Filter(Filter(Noise(seconds, rng), "band", 2600.0, 0.9), "high", 900.0)
    n = len(grain)
    strokes = []
    t = 0.0
    while t < seconds:
        length = rng.uniform(0.07, 0.12)
        strokes.append((t, length))
        t += length + rng.uniform(0.005, 0.02)
    for i in range(n):
        t = i / RATE
        g = 0.0
        for start, length in strokes:
            if start <= t < start + length:
                x = (t - start) / length
                g = math.sin(math.pi * x) ** 0.6
        flutter = 0.6 + 0.4 * abs(math.sin(2.0 * math.pi * 38.0 * t))
        grain[i] *= g * flutter
    return FadeEnds(grain, 0.01)


def MakeCorrect(rng):
    """A happy chime: three bright bell notes going up (C6, E6, G6), the last one ringing."""
    out = Silence(0.85)
    for k, (hz, at) in enumerate([(1046.5, 0.0), (1318.5, 0.09), (1568.0, 0.18)]):
        Mix(out, Bell(hz, 0.85 - at, 0.18 if k < 2 else 0.32), at, 0.7 if k < 2 else 1.0)
    Mix(out, Bell(2093.0, 0.6, 0.2, 0.2), 0.18, 0.25)
    return FadeEnds(out, 0.02)


def MakeIncorrect(rng):
    """A soft rubbery "bo-bonk": two low round blips gliding down, no harshness."""
    out = Silence(0.45)
    first = Shape(Sweep(0.16, 330.0, 220.0, ((1, 1.0), (2, 0.25), (3, 0.05))), 0.004, 0.06)
    second = Shape(Sweep(0.28, 260.0, 150.0, ((1, 1.0), (2, 0.25), (3, 0.05))), 0.004, 0.09)
    Mix(out, first, 0.0, 0.8)
    Mix(out, second, 0.14, 1.0)
    return FadeEnds(Filter(out, "low", 1800.0), 0.02)


def MakeLighting(rng):
    """A sparkle: a shower of tiny high bells rising in pitch, over a soft shimmer."""
    seconds = 0.9
    out = Silence(seconds)
    steps = 16
    for k in range(steps):
        at = k * 0.042 + rng.uniform(0.0, 0.012)
        hz = 1800.0 * 2.0 ** (1.3 * k / steps) * rng.uniform(0.97, 1.03)
        Mix(out, Bell(hz, seconds - at, 0.09, 0.25), at, rng.uniform(0.45, 0.8))
    shimmer = Filter(Noise(seconds, rng), "band", lambda f: 5000.0 + 3000.0 * f, 3.0)
    Shape(shimmer, 0.15, 0.2, hold=0.2)
    Mix(out, shimmer, 0.0, 0.35)
    return FadeEnds(out, 0.04)


def MakeBallThrowing(rng):
    """A whoosh: noise through a band-pass that sweeps up and back, swelling and fading."""
    seconds = 0.45
    noise = Noise(seconds, rng)
    centre = lambda f: 400.0 + 1800.0 * math.sin(math.pi * min(f * 1.15, 1.0))
    out = Filter(Filter(noise, "band", centre, 1.4), "low", 4000.0)
    for i in range(len(out)):
        f = i / len(out)
        out[i] *= math.sin(math.pi * f ** 0.7) ** 2
    return FadeEnds(out, 0.01)


def MakeFirework(rng):
    """A firework: a rising whistle, a soft round pop, then a crackle that thins out."""
    seconds = 2.4
    out = Silence(seconds)
    whistle = Shape(Sweep(0.45, 900.0, 2200.0, ((1, 1.0), (2, 0.1))), 0.05, 1e9)
    for i in range(len(whistle)):
        whistle[i] *= 0.5 + 0.5 * i / len(whistle)
    Mix(out, FadeEnds(whistle, 0.04), 0.0, 0.25)
    pop = Shape(Sweep(0.35, 320.0, 90.0, ((1, 1.0), (2, 0.3), (3, 0.1))), 0.002, 0.06)
    thump = Shape(Filter(Noise(0.3, rng), "low", 1500.0), 0.001, 0.04)
    Mix(out, pop, 0.45, 1.0)
    Mix(out, thump, 0.45, 0.9)
    crackle = Silence(seconds - 0.5)
    for _ in range(260):
        at = 0.04 + rng.expovariate(1.0 / 0.55)
        if at >= seconds - 0.6:
            continue
        spark = Shape(Filter(Noise(0.012, rng), "band", rng.uniform(2500.0, 7000.0), 1.5),
                      0.0005, 0.0025)
        Mix(crackle, spark, at, rng.uniform(0.3, 1.0) * math.exp(-at / 0.9))
    Mix(out, crackle, 0.5, 1.1)
    return FadeEnds(out, 0.05)


def MakeFillCake(rng):
    """A soft squish and pour: low bubbly blips over a gentle, muffled rush."""
    seconds = 0.65
    out = Silence(seconds)
    rush = Filter(Noise(seconds, rng), "low", lambda f: 700.0 + 500.0 * f, 0.9)
    Shape(rush, 0.08, 0.18, hold=0.25)
    Mix(out, rush, 0.0, 1.2)
    at = 0.02
    while at < seconds - 0.12:
        start = rng.uniform(180.0, 320.0)
        blip = Shape(Sweep(0.09, start, start * 1.8, ((1, 1.0),), curve=0.5), 0.01, 0.025)
        Mix(out, blip, at, rng.uniform(0.35, 0.6))
        at += rng.uniform(0.06, 0.11)
    return FadeEnds(Filter(out, "low", 2500.0), 0.03)


def MakeTick(rng):
    """A tiny wooden tick."""
    body = Shape(Sweep(0.03, 2600.0, 2200.0, ((1, 1.0), (2.7, 0.2))), 0.0005, 0.006)
    tap = Shape(Filter(Noise(0.01, rng), "high", 4000.0), 0.0003, 0.0015)
    return Mix(Mix(Silence(0.035), body), tap, gain=0.3)


def MakeBalloonPop(rng):
    """A balloon popping: a sharp, bright burst of noise with a low rubbery snap under it and a
    short airy tail, over in a quarter of a second."""
    seconds = 0.28
    out = Silence(seconds)
    burst = Shape(Filter(Noise(0.05, rng), "high", 1200.0), 0.0003, 0.008)
    crack = Shape(Filter(Noise(0.03, rng), "band", 4500.0, 0.8), 0.0002, 0.004)
    snap = Shape(Sweep(0.09, 420.0, 110.0, ((1, 1.0), (2, 0.35))), 0.0005, 0.022)
    tail = Shape(Filter(Noise(seconds, rng), "band", lambda f: 2500.0 - 1500.0 * f, 1.0), 0.004, 0.05)
    Mix(out, burst, 0.0, 1.0)
    Mix(out, crack, 0.0, 0.7)
    Mix(out, snap, 0.002, 0.8)
    Mix(out, tail, 0.01, 0.25)
    return FadeEnds(out, 0.01)


EFFECTS = [
    ("sfx_click", MakeClick),
    ("sfx_draw", MakeDraw),
    ("sfx_correct", MakeCorrect),
    ("sfx_incorrect", MakeIncorrect),
    ("sfx_lighting", MakeLighting),
    ("sfx_ball_throwing", MakeBallThrowing),
    ("sfx_firework", MakeFirework),
    ("sfx_fill_cake", MakeFillCake),
    ("sfx_tick", MakeTick),
    ("sfx_balloon_pop", MakeBalloonPop),
]


# ---------------------------------------------------------------- output

def Normalise(samples):
    """Scales to the common peak, and further down if the effect would be too loud overall."""
    peak = max(1e-9, max(abs(x) for x in samples))
    rms = math.sqrt(sum(x * x for x in samples) / len(samples))
    gain = 10.0 ** (PEAK_DB / 20.0) / peak
    ceiling = 10.0 ** (RMS_CEILING_DB / 20.0)
    if rms * gain > ceiling:
        gain = ceiling / rms
    return [x * gain for x in samples]


def WriteWav(path, samples):
    pcm = array.array("h", (max(-32767, min(32767, int(round(x * 32767.0)))) for x in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def Main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    outDir = sys.argv[1]
    os.makedirs(outDir, exist_ok=True)
    for seed, (name, make) in enumerate(EFFECTS, start=100):
        samples = Normalise(make(random.Random(seed)))
        WriteWav(os.path.join(outDir, name + ".wav"), samples)
        print(f"{name}.wav: {len(samples) / RATE:.3f} s")


if __name__ == "__main__":
    Main()
