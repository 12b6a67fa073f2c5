#!/usr/bin/env python3
"""Writes the house ad art of the local server's inventory: for each of four made-up games an
icon (512 x 512) and a banner (1200 x 628) as SVG, in our palette and outline. make_media.sh
rasterises them and films the videos from them."""
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "art")
LINE = "#3b2a4a"
RED, GREEN, DEEP, SNOW, SKY, NIGHT, GOLD, PINK, BROWN, CREAM = (
    "#e63946", "#2a9d8f", "#1d6b52", "#f8f9fb", "#a8dadc", "#264653", "#f4c542", "#ff8fab", "#a0522d", "#fff1d6")


def snow(w, h, n, seed):
    r = random.Random(seed)
    return "".join(f'<circle cx="{r.uniform(0, w):.0f}" cy="{r.uniform(0, h * 0.7):.0f}" r="{r.uniform(4, 9):.1f}" fill="{SNOW}" opacity="0.85"/>'
                   for _ in range(n))


def hills(w, h, color, top):
    return (f'<path d="M0 {h} L0 {top} Q{w * 0.25:.0f} {top - h * 0.12:.0f} {w * 0.5:.0f} {top} '
            f'T{w} {top} L{w} {h} Z" fill="{color}" stroke="{LINE}" stroke-width="8"/>')


def sled(x, y, s):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<path d="M-90 20 L80 20 Q110 20 110 -5" fill="none" stroke="{LINE}" stroke-width="10" stroke-linecap="round"/>'
            f'<rect x="-80" y="-30" width="150" height="40" rx="14" fill="{RED}" stroke="{LINE}" stroke-width="8"/>'
            f'<circle cx="-10" cy="-75" r="42" fill="{CREAM}" stroke="{LINE}" stroke-width="8"/>'
            f'<path d="M-52 -88 Q-10 -150 32 -88 Z" fill="{GREEN}" stroke="{LINE}" stroke-width="8"/>'
            f'<circle cx="-10" cy="-140" r="12" fill="{SNOW}" stroke="{LINE}" stroke-width="6"/>'
            f'<circle cx="-24" cy="-76" r="6" fill="{LINE}"/><circle cx="6" cy="-76" r="6" fill="{LINE}"/>'
            f'<path d="M-26 -58 Q-10 -46 6 -58" fill="none" stroke="{LINE}" stroke-width="6" stroke-linecap="round"/>'
            f'</g>')


def cookie(x, y, s):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<path d="M0 -120 C45 -120 55 -80 40 -55 L95 -40 C120 -30 110 5 85 5 L45 0 L70 85 C78 115 40 125 25 100 L0 55 '
            f'L-25 100 C-40 125 -78 115 -70 85 L-45 0 L-85 5 C-110 5 -120 -30 -95 -40 L-40 -55 C-55 -80 -45 -120 0 -120 Z" '
            f'fill="{BROWN}" stroke="{LINE}" stroke-width="9"/>'
            f'<circle cx="-16" cy="-82" r="8" fill="{LINE}"/><circle cx="16" cy="-82" r="8" fill="{LINE}"/>'
            f'<path d="M-20 -62 Q0 -48 20 -62" fill="none" stroke="{CREAM}" stroke-width="7" stroke-linecap="round"/>'
            f'<circle cx="0" cy="-20" r="10" fill="{RED}" stroke="{LINE}" stroke-width="5"/>'
            f'<circle cx="0" cy="15" r="10" fill="{GREEN}" stroke="{LINE}" stroke-width="5"/>'
            f'<path d="M-80 -25 Q-65 -15 -50 -25 M50 -25 Q65 -15 80 -25" fill="none" stroke="{CREAM}" stroke-width="6" stroke-linecap="round"/>'
            f'</g>')


def train(x, y, s):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<rect x="-140" y="-60" width="170" height="90" rx="16" fill="{RED}" stroke="{LINE}" stroke-width="8"/>'
            f'<rect x="-60" y="-130" width="90" height="80" rx="12" fill="{RED}" stroke="{LINE}" stroke-width="8"/>'
            f'<rect x="-45" y="-115" width="60" height="45" rx="8" fill="{SKY}" stroke="{LINE}" stroke-width="6"/>'
            f'<rect x="-130" y="-105" width="34" height="50" rx="6" fill="{NIGHT}" stroke="{LINE}" stroke-width="6"/>'
            f'<rect x="40" y="-40" width="110" height="70" rx="14" fill="{GOLD}" stroke="{LINE}" stroke-width="8"/>'
            f'<circle cx="-100" cy="40" r="28" fill="{NIGHT}" stroke="{LINE}" stroke-width="8"/>'
            f'<circle cx="-10" cy="40" r="28" fill="{NIGHT}" stroke="{LINE}" stroke-width="8"/>'
            f'<circle cx="95" cy="40" r="24" fill="{NIGHT}" stroke="{LINE}" stroke-width="8"/>'
            f'<circle cx="-113" cy="-128" r="16" fill="{SNOW}" stroke="{LINE}" stroke-width="5"/>'
            f'<circle cx="-95" cy="-150" r="11" fill="{SNOW}" stroke="{LINE}" stroke-width="5"/>'
            f'</g>')


def star(x, y, s, color=GOLD):
    return (f'<g transform="translate({x} {y}) scale({s})">'
            f'<path d="M0 -120 L32 -40 L118 -38 L50 14 L74 98 L0 50 L-74 98 L-50 14 L-118 -38 L-32 -40 Z" '
            f'fill="{color}" stroke="{LINE}" stroke-width="9" stroke-linejoin="round"/>'
            f'<circle cx="-22" cy="-8" r="8" fill="{LINE}"/><circle cx="22" cy="-8" r="8" fill="{LINE}"/>'
            f'<path d="M-18 18 Q0 32 18 18" fill="none" stroke="{LINE}" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M-10 -70 Q0 -90 12 -70" fill="none" stroke="{SNOW}" stroke-width="8" stroke-linecap="round" opacity="0.8"/>'
            f'</g>')


GAMES = [
    ("0", SKY, SNOW, lambda w, h, s: sled(w * 0.5, h * 0.62, s)),
    ("1", PINK, CREAM, lambda w, h, s: cookie(w * 0.5, h * 0.55, s)),
    ("2", SKY, GREEN, lambda w, h, s: train(w * 0.5, h * 0.62, s)),
    ("3", NIGHT, DEEP, lambda w, h, s: star(w * 0.5, h * 0.5, s)),
]


def icon(n, sky, ground, subject):
    w = h = 512
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<rect x="8" y="8" width="496" height="496" rx="96" fill="{sky}" stroke="{LINE}" stroke-width="10"/>'
            + snow(w, h, 14, 10 + int(n)) +
            f'<path d="M14 400 Q256 330 498 400 L498 420 Q498 498 420 498 L92 498 Q14 498 14 420 Z" fill="{ground}" stroke="{LINE}" stroke-width="8"/>'
            + subject(w, h, 1.35) + '</svg>')


def banner(n, sky, ground, subject):
    w, h = 1200, 628
    extra = "".join(star(x, y, 0.25, c) for x, y, c in [(160, 140, GOLD), (1040, 120, PINK), (930, 300, GOLD)])
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<rect x="0" y="0" width="{w}" height="{h}" fill="{sky}"/>' + snow(w, h, 40, 20 + int(n)) + extra
            + hills(w, h, ground, h * 0.78) + subject(w, h, 1.6) + '</svg>')


def main():
    os.makedirs(OUT, exist_ok=True)
    for n, sky, ground, subject in GAMES:
        with open(os.path.join(OUT, f"icon_{n}.svg"), "w") as f:
            f.write(icon(n, sky, ground, subject))
        with open(os.path.join(OUT, f"banner_{n}.svg"), "w") as f:
            f.write(banner(n, sky, ground, subject))


if __name__ == "__main__":
    main()
