#!/usr/bin/env python3
"""Writes the cooking table's pictures (assets/sprites/cooking/...).

The four cake shapes (round, heart, star, tree) are drawn once by hand below as path data; the
script lays each out as its mould, its batter, its fruit layer, its finished cake and its plate,
all in the same 200-unit box so they stack in a slot. The room, the microwave, the heat dial and
the piping bag's parts follow. Run from the repository root; the SVGs are committed.
"""
import math, os
OUT = 'assets/sprites/cooking'
os.makedirs(OUT, exist_ok=True)
INK = '#3b2a4a'
def svg(name, w, h, body):
    with open(os.path.join(OUT, name + '.svg'), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')
def st(w=8):
    return f'stroke="{INK}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'

# ---- the four cake shapes, as paths in a 200 x 200 box centred on (100, 100), scaled by s ----
def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts
def poly(pts):
    return 'M' + ' L'.join(f'{x:.1f} {y:.1f}' for x, y in pts) + ' Z'
def shape(kind, s=1.0, cx=100, cy=100):
    def P(x, y):
        return (cx + (x - 100) * s, cy + (y - 100) * s)
    if kind == 0:
        r = 78 * s
        return f'M{cx - r:.1f} {cy:.1f} A{r:.1f} {r:.1f} 0 1 0 {cx + r:.1f} {cy:.1f} A{r:.1f} {r:.1f} 0 1 0 {cx - r:.1f} {cy:.1f} Z'
    if kind == 1:
        pts = [(100, 178), (30, 108), (22, 70), (40, 36), (74, 28), (100, 52), (126, 28), (160, 36), (178, 70), (170, 108)]
        a = [P(*p) for p in pts]
        f = lambda p: f'{p[0]:.1f} {p[1]:.1f}'
        return (f'M{f(a[0])} C{f(P(70,150))} {f(P(28,120))} {f(a[2])} C{f(P(18,44))} {f(P(50,22))} {f(a[4])} '
                f'C{f(P(88,30))} {f(P(98,42))} {f(a[5])} C{f(P(102,42))} {f(P(112,30))} {f(a[6])} '
                f'C{f(P(150,22))} {f(P(182,44))} {f(a[8])} C{f(P(172,120))} {f(P(130,150))} {f(a[0])} Z')
    if kind == 2:
        return poly([P(x, y) for x, y in star_pts(100, 106, 88, 42)])
    pts = [(100, 18), (150, 78), (130, 78), (172, 132), (148, 132), (182, 176), (18, 176), (52, 132), (28, 132), (70, 78), (50, 78)]
    return poly([P(x, y) for x, y in pts])

KINDS = [
    # rim/tin colour, fruit layer, icing, topping
    dict(tin='#ff8fab', layer='#e63946', icing='#ff8fab', top='#e63946'),
    dict(tin='#a0522d', layer='#7a3b1e', icing='#8b4a2b', top='#e63946'),
    dict(tin='#f4c542', layer='#f4c542', icing='#ffe08a', top='#fff1d6'),
    dict(tin='#2a9d8f', layer='#2a9d8f', icing='#5cc3a8', top='#f4c542'),
]

for k, c in enumerate(KINDS):
    # The mould: a tin in the cake's shape, coloured rim, metal inside, with a little pull tab.
    svg(f'mold_{k}', 200, 200,
        f'<path d="{shape(k, 1.06)}" fill="{c["tin"]}" {st(8)}/>'
        f'<path d="{shape(k, 0.80)}" fill="#e3e9ef" {st(5)}/>'
        f'<path d="{shape(k, 0.62)}" fill="#f8f9fb" fill-opacity="0.7"/>'
        f'<path d="M70 64 C80 52 96 48 108 50" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="9" stroke-linecap="round"/>')
    # The batter poured into a slot.
    svg(f'cake_{k}', 200, 200,
        f'<path d="{shape(k, 0.98)}" fill="#f6d28b" {st(8)}/>'
        f'<path d="{shape(k, 0.74)}" fill="#fbe3ad"/>'
        f'<circle cx="78" cy="84" r="7" fill="#ffffff" fill-opacity="0.7"/><circle cx="120" cy="120" r="5" fill="#e8b96a"/>'
        f'<circle cx="96" cy="132" r="4" fill="#e8b96a"/><circle cx="132" cy="92" r="4" fill="#e8b96a"/>')
    # The fruit layer laid on the batter once every slot is full.
    svg(f'pie_{k}', 200, 200,
        f'<path d="{shape(k, 0.80)}" fill="{c["layer"]}" fill-opacity="0.9" {st(5)}/>'
        f'<path d="{shape(k, 0.55)}" fill="#ffffff" fill-opacity="0.25"/>'
        f'<circle cx="84" cy="92" r="8" fill="{INK}" fill-opacity="0.25"/><circle cx="118" cy="110" r="8" fill="{INK}" fill-opacity="0.25"/>'
        f'<circle cx="100" cy="76" r="7" fill="{INK}" fill-opacity="0.25"/>')
    # The finished cake: golden sponge, coloured icing, cream swirls and a topping.
    swirls = ''.join(f'<circle cx="{100 + 46 * math.cos(math.radians(a)):.1f}" cy="{104 + 40 * math.sin(math.radians(a)):.1f}" r="13" fill="#ffffff" {st(4)}/>'
                     for a in range(0, 360, 72))
    svg(f'pie_baked_{k}', 200, 200,
        f'<path d="{shape(k, 1.0)}" fill="#d9944f" {st(8)}/>'
        f'<path d="{shape(k, 0.84)}" fill="{c["icing"]}" {st(5)}/>'
        f'<path d="{shape(k, 0.60)}" fill="#ffffff" fill-opacity="0.22"/>'
        + swirls +
        f'<circle cx="100" cy="102" r="19" fill="{c["top"]}" {st(5)}/><circle cx="94" cy="96" r="5" fill="#ffffff" fill-opacity="0.8"/>'
        f'<path d="M100 83 C104 74 110 70 116 68" fill="none" stroke="#1d6b52" stroke-width="5" stroke-linecap="round"/>')
    # The serving plate, one rim colour per cake.
    svg(f'plate_{k}', 260, 260,
        f'<circle cx="130" cy="134" r="118" fill="{INK}" fill-opacity="0.18"/>'
        f'<circle cx="130" cy="128" r="116" fill="{c["tin"]}" {st(8)}/>'
        f'<circle cx="130" cy="128" r="92" fill="#f8f9fb" {st(5)}/>'
        f'<circle cx="130" cy="128" r="70" fill="#eef2f6"/>'
        f'<path d="M64 92 C76 70 96 58 118 54" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="10" stroke-linecap="round"/>')

# ---- room ----
W, H = 2520, 1080
tiles = ''.join(f'<path d="M0 {y} H{W}" stroke="#f1dcbc" stroke-width="4"/>' for y in range(680, 1080, 60))
tiles += ''.join(f'<path d="M{x} 680 V1080" stroke="#f1dcbc" stroke-width="4"/>' for x in range(0, W + 1, 60))
bulbs = ''
for i, x in enumerate(range(90, W, 150)):
    y = 70 + 26 * math.sin(i * 1.3) + 30
    col = ['#e63946', '#f4c542', '#2a9d8f', '#ff8fab'][i % 4]
    bulbs += f'<circle cx="{x}" cy="{y + 30:.0f}" r="18" fill="{col}" {st(5)}/><circle cx="{x - 5}" cy="{y + 24:.0f}" r="5" fill="#ffffff" fill-opacity="0.7"/>'
flakes = ''.join(f'<circle cx="{1060 + (i * 97) % 400}" cy="{210 + (i * 61) % 260}" r="{4 + i % 3 * 2}" fill="#f8f9fb"/>' for i in range(16))
svg('kitchen_bg', W, H,
    f'<rect x="0" y="0" width="{W}" height="{H}" fill="#fff1d6"/>'
    f'<rect x="0" y="0" width="{W}" height="120" fill="#f3e3c4"/>'
    f'<rect x="0" y="680" width="{W}" height="400" fill="#fdf6e8"/>' + tiles +
    f'<path d="M0 100 Q {W/4} 170 {W/2} 100 T {W} 100" fill="none" stroke="#1d6b52" stroke-width="10"/>' + bulbs +
    # window with a snowy night
    f'<rect x="1030" y="170" width="460" height="330" rx="24" fill="#264653" {st(10)}/>'
    f'<path d="M1040 440 C1140 400 1230 430 1300 410 C1380 390 1440 420 1480 410 V490 H1040 Z" fill="#f8f9fb"/>' + flakes +
    f'<path d="M1260 176 V494 M1036 335 H1484" stroke="#a0522d" stroke-width="14"/>'
    f'<rect x="1030" y="170" width="460" height="330" rx="24" fill="none" stroke="#a0522d" stroke-width="16"/>'
    f'<rect x="1010" y="496" width="500" height="26" rx="10" fill="#c9784a" {st(6)}/>'
    # shelves with jars on both sides
    f'<rect x="300" y="330" width="520" height="24" rx="8" fill="#c9784a" {st(6)}/>'
    f'<rect x="1700" y="330" width="520" height="24" rx="8" fill="#c9784a" {st(6)}/>'
    f'<rect x="340" y="230" width="90" height="100" rx="20" fill="#a8dadc" {st(6)}/><rect x="340" y="218" width="90" height="26" rx="8" fill="#e63946" {st(5)}/>'
    f'<rect x="470" y="250" width="80" height="80" rx="18" fill="#f4c542" {st(6)}/><rect x="470" y="238" width="80" height="24" rx="8" fill="#2a9d8f" {st(5)}/>'
    f'<rect x="590" y="210" width="100" height="120" rx="22" fill="#ff8fab" {st(6)}/><rect x="590" y="198" width="100" height="26" rx="8" fill="#f8f9fb" {st(5)}/>'
    f'<path d="M1760 330 C1760 260 1840 230 1880 230 C1920 230 2000 260 2000 330 Z" fill="#e63946" {st(6)}/><rect x="1860" y="206" width="40" height="28" rx="8" fill="#3b2a4a"/>'
    f'<rect x="2060" y="240" width="110" height="90" rx="16" fill="#f8f9fb" {st(6)}/><path d="M2080 270 H2150" stroke="#2a9d8f" stroke-width="8"/>'
    f'<rect x="0" y="676" width="{W}" height="10" fill="#e8cfa6"/>')
svg('counter', W, 300,
    f'<rect x="-10" y="40" width="{W + 20}" height="270" fill="#a0522d" {st(8)}/>'
    f'<rect x="-10" y="10" width="{W + 20}" height="50" rx="10" fill="#c9784a" {st(8)}/>'
    f'<path d="M0 28 H{W}" stroke="#ffffff" stroke-opacity="0.35" stroke-width="8"/>'
    + ''.join(f'<path d="M{x} 90 V280" stroke="#8a4424" stroke-width="6"/>' for x in range(210, W, 420)))

# ---- cake creation ----
wells = ''.join(f'<circle cx="{x}" cy="175" r="104" fill="#7f8c99" fill-opacity="0.45"/>' for x in (140, 380, 620, 860))
svg('tray_big', 1000, 340,
    f'<rect x="14" y="18" width="972" height="310" rx="48" fill="#9aa6b2" {st(8)}/>'
    f'<rect x="44" y="46" width="912" height="254" rx="32" fill="#c3ccd5" {st(5)}/>' + wells +
    f'<path d="M80 60 H400" stroke="#ffffff" stroke-opacity="0.6" stroke-width="10" stroke-linecap="round"/>')
# A dusting of flour: a few soft drifts and many small specks, thin enough to see the tray.
import random as _r
_r.seed(7)
drifts = ''.join(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#ffffff" fill-opacity="0.35"/>'
                 for x, y, rx, ry in [(150, 140, 120, 70), (420, 180, 150, 80), (700, 130, 130, 60), (860, 200, 90, 60), (300, 230, 110, 40)])
specks = ''.join(f'<circle cx="{_r.randint(20, 940)}" cy="{_r.randint(20, 280)}" r="{_r.choice([3, 4, 5, 6])}" fill="#ffffff" fill-opacity="{_r.choice([0.7, 0.85, 1])}"/>'
                 for _ in range(140))
svg('flour', 960, 300, drifts + specks)

# ---- piping bag parts (skeleton) ----
svg('piping_bag', 200, 300,
    f'<path d="M20 20 C60 8 140 8 180 20 L118 282 C112 294 88 294 82 282 Z" fill="#f8f9fb" {st(8)}/>'
    f'<path d="M24 22 C64 12 136 12 176 22 L164 70 C130 60 70 60 36 70 Z" fill="#ff8fab" {st(6)}/>'
    f'<path d="M60 100 L92 250" stroke="#a8dadc" stroke-width="10" stroke-linecap="round"/>'
    f'<path d="M50 90 C80 84 120 84 150 90" fill="none" stroke="#e63946" stroke-width="8" stroke-linecap="round"/>')
svg('piping_nozzle', 80, 80,
    f'<path d="M12 10 H68 L50 70 H30 Z" fill="#c3ccd5" {st(6)}/><path d="M26 20 L36 60" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')
svg('cream_drop', 120, 100,
    f'<path d="M60 8 C74 26 104 30 104 56 C104 80 84 92 60 92 C36 92 16 80 16 56 C16 30 46 26 60 8 Z" fill="#ffffff" {st(6)}/>'
    f'<path d="M34 58 C48 66 72 66 86 58" fill="none" stroke="#ffd6e0" stroke-width="6" stroke-linecap="round"/>')

# ---- baking ----
svg('microwave_body', 700, 460,
    f'<rect x="10" y="10" width="680" height="440" rx="44" fill="#a8dadc" {st(10)}/>'
    f'<rect x="500" y="40" width="160" height="380" rx="24" fill="#7cc0c4" {st(6)}/>'
    f'<circle cx="580" cy="300" r="38" fill="#f8f9fb" {st(6)}/><path d="M580 272 V300" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
    f'<circle cx="580" cy="380" r="18" fill="#f4c542" {st(5)}/>'
    f'<path d="M40 60 C40 40 60 30 90 30 H300" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="12" stroke-linecap="round"/>'
    f'<rect x="60" y="440" width="60" height="20" rx="8" fill="{INK}"/><rect x="560" y="440" width="60" height="20" rx="8" fill="{INK}"/>')
svg('microwave_cavity', 450, 330,
    f'<rect x="6" y="6" width="438" height="318" rx="26" fill="#264653" {st(8)}/>'
    f'<rect x="30" y="30" width="390" height="270" rx="18" fill="#2f5a6a"/><path d="M40 250 H410" stroke="#3d7184" stroke-width="10"/>')
# The door is a frame round a glass window, so the tray shows through it while baking.
svg('microwave_door', 470, 350,
    f'<path fill-rule="evenodd" d="M36 6 H434 Q464 6 464 36 V314 Q464 344 434 344 H36 Q6 344 6 314 V36 Q6 6 36 6 Z '
    f'M60 36 H410 Q430 36 430 56 V266 Q430 286 410 286 H60 Q40 286 40 266 V56 Q40 36 60 36 Z" fill="#f8f9fb" {st(8)}/>'
    f'<rect x="40" y="36" width="390" height="250" rx="20" fill="#a8dadc" fill-opacity="0.28" {st(6)}/>'
    f'<path d="M70 70 L150 70 M70 100 L110 100" stroke="#ffffff" stroke-opacity="0.7" stroke-width="10" stroke-linecap="round"/>'
    f'<rect x="160" y="300" width="150" height="26" rx="12" fill="#c3ccd5" {st(5)}/>')
svg('microwave_light', 70, 70, f'<circle cx="35" cy="35" r="28" fill="#e63946" {st(6)}/><circle cx="27" cy="27" r="8" fill="#ffffff" fill-opacity="0.8"/>')
svg('light_glow', 140, 140, f'<circle cx="70" cy="70" r="66" fill="#ff8fab" fill-opacity="0.45"/><circle cx="70" cy="70" r="44" fill="#ffb3c4" fill-opacity="0.5"/>')
svg('progress_frame', 170, 48, f'<rect x="4" y="4" width="162" height="40" rx="20" fill="#264653" {st(6)}/>')
svg('progress_fill', 150, 28, f'<rect x="0" y="0" width="150" height="28" rx="14" fill="#f4c542"/><rect x="6" y="4" width="138" height="8" rx="4" fill="#ffffff" fill-opacity="0.6"/>')
svg('bake_tray', 440, 150,
    f'<rect x="10" y="14" width="420" height="122" rx="30" fill="#9aa6b2" {st(8)}/>'
    f'<rect x="34" y="34" width="372" height="82" rx="20" fill="#c3ccd5" {st(5)}/>'
    f'<rect x="-2" y="56" width="30" height="40" rx="10" fill="#7f8c99" {st(5)}/><rect x="412" y="56" width="30" height="40" rx="10" fill="#7f8c99" {st(5)}/>')

# ---- heat dial ----
svg('dial_panel', 460, 780,
    f'<rect x="10" y="10" width="440" height="760" rx="48" fill="#264653" {st(10)}/>'
    f'<rect x="30" y="30" width="400" height="720" rx="34" fill="#2f5a6a"/>'
    f'<path d="M60 50 H260" stroke="#ffffff" stroke-opacity="0.3" stroke-width="10" stroke-linecap="round"/>')
svg('display', 380, 120,
    f'<rect x="6" y="6" width="368" height="108" rx="24" fill="#1d3540" {st(6)}/><path d="M30 28 H150" stroke="#ffffff" stroke-opacity="0.2" stroke-width="8" stroke-linecap="round"/>')
svg('key', 124, 124,
    f'<rect x="6" y="10" width="112" height="108" rx="30" fill="#c9784a" {st(6)}/>'
    f'<rect x="6" y="4" width="112" height="102" rx="30" fill="#fff1d6" {st(6)}/>'
    f'<path d="M26 26 H62" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
svg('key_submit', 124, 124,
    f'<rect x="6" y="10" width="112" height="108" rx="30" fill="#1d6b52" {st(6)}/>'
    f'<rect x="6" y="4" width="112" height="102" rx="30" fill="#2a9d8f" {st(6)}/>'
    f'<path d="M32 58 L54 80 L94 36" fill="none" stroke="#f8f9fb" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>')
def bubble(name, tail_right):
    tail = 'M176 176 L206 214 L150 186 Z' if tail_right else 'M64 176 L34 214 L90 186 Z'
    svg(name, 240, 220,
        f'<path d="{tail}" fill="#f8f9fb" {st(7)}/>'
        f'<rect x="10" y="10" width="220" height="176" rx="70" fill="#f8f9fb" {st(7)}/>'
        f'<path d="{tail}" fill="#f8f9fb"/>'
        f'<path d="M50 40 C70 28 100 26 120 28" fill="none" stroke="#a8dadc" stroke-width="8" stroke-linecap="round"/>')
bubble('bubble', False)
bubble('bubble_right', True)
# The heat Pomko asks for: a flame and the digits 2 0 0 drawn as strokes.
digits = (f'<path d="M70 108 C70 92 100 90 100 106 C100 118 72 130 70 140 H102" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
          f'<ellipse cx="126" cy="116" rx="14" ry="22" fill="none" stroke="{INK}" stroke-width="11"/>'
          f'<ellipse cx="166" cy="116" rx="14" ry="22" fill="none" stroke="{INK}" stroke-width="11"/>')
svg('heat_200', 200, 160,
    f'<path d="M34 140 C6 118 14 84 34 62 C36 80 44 84 48 80 C44 58 56 34 74 22 C72 44 90 60 96 80 C102 96 96 128 74 142 Z" transform="translate(-14 -8) scale(0.8)" fill="#e63946" {st(6)}/>'
    f'<path d="M44 110 C40 96 48 88 56 82 C58 96 68 104 62 118 Z" fill="#f4c542"/>' + digits)

# ---- splitting ----
svg('cake_board', 860, 280,
    f'<rect x="10" y="30" width="840" height="230" rx="110" fill="#8a4424" {st(8)}/>'
    f'<rect x="10" y="14" width="840" height="230" rx="110" fill="#c9784a" {st(8)}/>'
    f'<path d="M120 80 C300 60 560 60 740 80" fill="none" stroke="#e0a070" stroke-width="8" stroke-linecap="round"/>'
    f'<path d="M140 190 C320 210 540 210 720 190" fill="none" stroke="#a0522d" stroke-width="8" stroke-linecap="round"/>')
svg('mold_shelf', 1000, 260,
    f'<rect x="10" y="30" width="980" height="200" rx="60" fill="#f8f9fb" fill-opacity="0.85" {st(8)}/>'
    f'<rect x="10" y="196" width="980" height="46" rx="20" fill="#c9784a" {st(8)}/>'
    f'<path d="M70 60 H380" stroke="#a8dadc" stroke-width="10" stroke-linecap="round"/>'
    + ''.join(f'<circle cx="{x}" cy="219" r="7" fill="#8a4424"/>' for x in (50, 950)))

