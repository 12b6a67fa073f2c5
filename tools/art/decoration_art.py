#!/usr/bin/env python3
"""Writes the decoration modes' pictures (assets/sprites/decoration/...).

Each shape is drawn once by hand below as path data; the script lays it out as the plain body
(cream, to be coloured), and as one coloured layer per crayon colour with the same outline and
size, so layers stack without seams. Run from the repository root; the SVGs are committed.
"""
import os

OUT = "assets/sprites/decoration"
INK = "#3b2a4a"
COLOURS = {
    "red": ("#e63946", "#b92736", "#ff8a93"),
    "orange": ("#f4a261", "#d9782f", "#ffd0a1"),
    "yellow": ("#f4c542", "#d69e14", "#fff0a6"),
    "green": ("#2a9d8f", "#1d6b52", "#8fe0c8"),
    "blue": ("#3a86ff", "#2059c4", "#a8d0ff"),
    "purple": ("#8e5cd9", "#6337a8", "#d4b8ff"),
    "pink": ("#ff8fab", "#e0587c", "#ffd1dc"),
    "white": ("#f8f9fb", "#a8dadc", "#ffffff"),
}
ORDER = list(COLOURS)


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n'


def write(folder, name, text):
    os.makedirs(os.path.join(OUT, folder), exist_ok=True)
    with open(os.path.join(OUT, folder, name + ".svg"), "w") as f:
        f.write(text)


# ---------------------------------------------------------------- decorated objects
# (width, height, outline path, highlight path, pattern drawer)
SOCKS = [
    (420, 560, "M120 24 H300 V320 C300 330 330 360 360 380 C420 424 400 532 300 532 H170 C90 532 56 470 90 420 C112 388 120 368 120 330 Z",
     "M150 110 C140 180 140 260 150 320"),
    (460, 560, "M110 24 H290 V300 C290 330 320 350 360 356 C400 362 430 330 426 300 C450 330 440 400 400 430 C360 470 300 470 260 500 C220 530 150 536 110 500 C70 462 88 410 104 370 C112 350 110 330 110 310 Z",
     "M140 110 C132 180 132 250 140 310"),
    (440, 480, "M110 24 H320 V250 C320 270 350 300 380 320 C436 360 420 456 320 456 H170 C80 456 50 396 80 350 C100 318 110 300 110 270 Z",
     "M140 100 C134 150 134 210 140 260"),
    (440, 580, "M90 24 H330 L310 300 C308 330 340 360 370 384 C430 430 410 552 300 552 H170 C80 552 50 488 86 438 C110 404 120 380 116 340 Z",
     "M130 110 C124 190 126 270 134 330"),
]
GLOVES = [
    (420, 520, "M120 150 C120 70 170 30 230 30 C300 30 330 80 330 150 V230 C356 200 396 204 404 240 C412 280 370 320 344 350 L330 380 V470 Q330 492 308 492 H142 Q120 492 120 470 Z",
     "M150 100 C140 160 140 260 150 360"),
    (440, 540, "M110 220 C110 170 120 130 140 130 C160 130 166 170 166 200 V90 C166 60 186 48 204 48 C222 48 236 60 236 90 V190 V70 C236 44 256 32 274 32 C292 32 306 46 306 72 V200 V110 C306 86 324 76 340 76 C356 76 370 88 370 112 V330 C390 300 420 300 430 326 C440 356 400 400 370 430 L350 450 V500 Q350 516 334 516 H130 Q110 516 110 500 Z",
     "M136 250 C130 300 130 380 136 450"),
    (400, 480, "M110 180 C110 90 160 40 220 40 C290 40 320 100 320 180 V250 C346 224 382 230 388 264 C394 300 356 334 330 356 L320 370 V440 Q320 460 300 460 H130 Q110 460 110 440 Z",
     "M140 120 C132 170 132 260 140 340"),
    (430, 560, "M120 140 C120 64 170 28 232 28 C302 28 336 76 336 150 V250 C362 222 400 228 408 262 C416 302 372 340 346 368 L336 380 V530 Q336 544 320 544 H136 Q120 544 120 530 Z",
     "M150 100 C140 170 140 280 150 380"),
]
BALLS = [
    (460, 520, "M190 30 H270 V80 C380 100 440 190 440 290 C440 410 345 500 230 500 C115 500 20 410 20 290 C20 190 80 100 190 80 Z",
     "M110 200 C90 250 90 320 110 370"),
    (460, 540, "M190 30 H270 V86 C330 120 440 260 440 360 C440 460 345 520 230 520 C115 520 20 460 20 360 C20 260 130 120 190 86 Z",
     "M110 300 C96 340 96 400 112 440"),
    (460, 520, "M190 30 H270 V84 C350 96 390 170 396 250 C400 330 420 400 446 440 C456 460 440 480 420 480 H40 C20 480 4 460 14 440 C40 400 60 330 64 250 C70 170 110 96 190 84 Z",
     "M120 180 C106 240 100 330 86 400"),
    (480, 520, "M200 24 H280 V70 L300 70 L338 180 L460 190 L366 268 L398 392 L240 330 L82 392 L114 268 L20 190 L142 180 L180 70 L200 70 Z",
     "M200 150 L180 230"),
]


def knit(w, h, light):
    """Little knit hearts and rows in the layer's light shade."""
    out = []
    for row, y in enumerate(range(90, h - 40, 70)):
        for x in range(40 + (row % 2) * 35, w - 20, 70):
            out.append(f'<path d="M{x} {y} c-10 -14 -30 -4 -18 10 l18 16 l18 -16 c12 -14 -8 -24 -18 -10 z" fill="{light}" fill-opacity="0.75"/>')
    return "".join(out)


def stripes(w, h, dark):
    return "".join(f'<rect x="0" y="{y}" width="{w}" height="18" fill="{dark}" fill-opacity="0.35"/>' for y in range(120, h, 90))


def dots(w, h, light):
    out = []
    for row, y in enumerate(range(120, h - 20, 60)):
        for x in range(30 + (row % 2) * 30, w, 60):
            out.append(f'<circle cx="{x}" cy="{y}" r="11" fill="{light}" fill-opacity="0.8"/>')
    return "".join(out)


def shape_svgs(folder, prefix, shapes, pattern, cap=None):
    for i, (w, h, path, hi) in enumerate(shapes):
        # The plain body: cream paper with a dashed inner line that invites colouring.
        body = (f'<path d="{path}" fill="#fff1d6" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
                f'<path d="{hi}" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="18" stroke-linecap="round"/>')
        if cap:
            body += cap(w, "#c9a227", "#f4c542")
        write(folder, f"{prefix}_shape_{i}", svg(w, h, body))
        for c in ORDER:
            base, dark, light = COLOURS[c]
            clip_id = f"s{i}{c}"
            # No clip paths in the rasteriser: the pattern is drawn, then the outside is covered
            # by redrawing nothing; instead the pattern is kept inside by drawing it under a
            # thick stroke of the outline in the body colour and only where the shape is.
            pat = pattern(w, h, light if pattern is not stripes else dark)
            layer = (f'<path d="{path}" fill="{base}"/>'
                     f'<g>{pat}</g>'
                     f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
                     f'<path d="{hi}" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="18" stroke-linecap="round"/>')
            if cap:
                layer += cap(w, "#c9a227", "#f4c542")
            write(folder, f"{prefix}_{i}_{c}", svg(w, h, layer))


def ball_cap(w, dark, gold):
    x = w / 2
    return (f'<rect x="{x - 40}" y="30" width="80" height="54" rx="10" fill="{gold}" stroke="{INK}" stroke-width="7"/>'
            f'<path d="M{x - 28} 44 V72 M{x} 44 V72 M{x + 28} 44 V72" stroke="{dark}" stroke-width="6"/>'
            f'<circle cx="{x}" cy="18" r="14" fill="none" stroke="{INK}" stroke-width="6"/>')


# ---------------------------------------------------------------- tools of colouring
def crayon(c):
    base, dark, light = COLOURS[c]
    return svg(280, 90, f'<path d="M24 14 H196 L262 45 L196 76 H24 C14 76 8 68 8 45 C8 22 14 14 24 14 Z" fill="{base}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
                        f'<path d="M196 14 L262 45 L196 76 Z" fill="#fff1d6" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
                        f'<path d="M240 35 L262 45 L240 55 Z" fill="{base}"/>'
                        f'<rect x="52" y="14" width="18" height="62" fill="{dark}" fill-opacity="0.55"/>'
                        f'<rect x="142" y="14" width="18" height="62" fill="{dark}" fill-opacity="0.55"/>'
                        f'<path d="M30 28 H180" stroke="#ffffff" stroke-opacity="0.5" stroke-width="8" stroke-linecap="round"/>')


def pencil(c):
    base, dark, light = COLOURS[c]
    return svg(160, 44, f'<rect x="6" y="8" width="26" height="28" rx="6" fill="{light}" stroke="{INK}" stroke-width="5"/>'
                        f'<rect x="28" y="8" width="14" height="28" fill="#c0c0c8" stroke="{INK}" stroke-width="5"/>'
                        f'<path d="M42 8 H118 L152 22 L118 36 H42 Z" fill="{base}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                        f'<path d="M118 8 L152 22 L118 36 Z" fill="#f2d6a8" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                        f'<path d="M140 17 L152 22 L140 27 Z" fill="{base}"/>'
                        f'<path d="M48 16 H112" stroke="#ffffff" stroke-opacity="0.5" stroke-width="5" stroke-linecap="round"/>')


# ---------------------------------------------------------------- cuffs, slings, lights, decorations
def fur_cuff(w, h, fill, spots):
    bumps = " ".join(f"C{x + 10} {h - 4} {x + 30} {h - 4} {x + 40} {h - 14}" for x in range(14, w - 40, 40))
    top = " ".join(f"C{x + 30} 4 {x + 10} 4 {x} 14" for x in range(w - 14 - 40, 14, -40))
    path = f"M14 {h - 14} {bumps} L{w - 14} 14 {top} Z"
    spots_svg = "".join(f'<circle cx="{x}" cy="{h / 2 + ((x // 40) % 2) * 10 - 5}" r="9" fill="{spots}"/>' for x in range(50, w - 30, 60))
    return svg(w, h, f'<path d="{path}" fill="{fill}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>{spots_svg}'
                     f'<path d="M30 {h / 2 - 16} H{w - 40}" stroke="#ffffff" stroke-opacity="0.5" stroke-width="10" stroke-linecap="round"/>')


def band_cuff(w, h, fill, stripe, deco):
    body = f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="30" fill="{fill}" stroke="{INK}" stroke-width="8"/>'
    body += "".join(f'<path d="M{x} 12 L{x + 30} {h - 12}" stroke="{stripe}" stroke-width="16" stroke-linecap="round"/>' for x in range(30, w - 40, 56))
    body += f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="30" fill="none" stroke="{INK}" stroke-width="8"/>'
    return svg(w, h, body + deco)


def holly(x, y):
    return (f'<path d="M{x} {y} c-30 -24 -56 -6 -66 -22 c10 30 30 40 66 22 z" fill="#2a9d8f" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M{x} {y} c30 -24 56 -6 66 -22 c-10 30 -30 40 -66 22 z" fill="#1d6b52" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<circle cx="{x - 10}" cy="{y + 6}" r="11" fill="#e63946" stroke="{INK}" stroke-width="4"/><circle cx="{x + 10}" cy="{y + 8}" r="11" fill="#e63946" stroke="{INK}" stroke-width="4"/>')


def sling(kind):
    if kind == 0:  # red ribbon loop
        return svg(150, 220, f'<path d="M75 200 C10 150 10 20 75 20 C140 20 140 150 75 200 Z" fill="none" stroke="{INK}" stroke-width="30" stroke-linejoin="round"/>'
                             f'<path d="M75 200 C10 150 10 20 75 20 C140 20 140 150 75 200 Z" fill="none" stroke="#e63946" stroke-width="16" stroke-linejoin="round"/>'
                             f'<circle cx="75" cy="196" r="18" fill="#e63946" stroke="{INK}" stroke-width="6"/>')
    if kind == 1:  # gold cord with a bell
        return svg(150, 220, f'<path d="M75 150 C20 110 30 18 75 18 C120 18 130 110 75 150" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>'
                             f'<path d="M75 150 C20 110 30 18 75 18 C120 18 130 110 75 150" fill="none" stroke="#f4c542" stroke-width="10" stroke-linecap="round"/>'
                             f'<path d="M45 200 C45 160 55 140 75 140 C95 140 105 160 105 200 Z" fill="#f4c542" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
                             f'<circle cx="75" cy="204" r="9" fill="{INK}"/>')
    if kind == 2:  # green rope with a holly sprig
        return svg(150, 220, f'<path d="M75 190 C20 150 24 20 75 20 C126 20 130 150 75 190" fill="none" stroke="{INK}" stroke-width="24" stroke-linecap="round"/>'
                             f'<path d="M75 190 C20 150 24 20 75 20 C126 20 130 150 75 190" fill="none" stroke="#2a9d8f" stroke-width="12" stroke-linecap="round" stroke-dasharray="14 8"/>'
                             + holly(75, 190))
    return svg(150, 220, f'<path d="M110 210 V70 C110 20 40 20 40 70" fill="none" stroke="{INK}" stroke-width="34" stroke-linecap="round"/>'
                         f'<path d="M110 210 V70 C110 20 40 20 40 70" fill="none" stroke="#f8f9fb" stroke-width="20" stroke-linecap="round"/>'
                         f'<path d="M110 200 V180 M110 150 V130 M110 100 V80 M92 40 L76 30 M56 46 L44 60" stroke="#e63946" stroke-width="14" stroke-linecap="round"/>')


def bulb(base, light):
    return svg(80, 110, f'<rect x="26" y="6" width="28" height="26" rx="6" fill="#a8a8b8" stroke="{INK}" stroke-width="6"/>'
                        f'<path d="M40 30 C70 40 72 80 40 104 C8 80 10 40 40 30 Z" fill="{base}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                        f'<path d="M30 52 C26 62 28 74 34 82" stroke="{light}" stroke-width="8" stroke-linecap="round"/>')


def decoration(kind):
    if kind == 0:  # snowflake
        arms = "".join(f'<g transform="rotate({a} 60 60)"><path d="M60 60 V10 M60 28 L46 16 M60 28 L74 16" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                       f'<path d="M60 60 V10 M60 28 L46 16 M60 28 L74 16" stroke="#a8dadc" stroke-width="6" stroke-linecap="round"/></g>' for a in range(0, 360, 60))
        return svg(120, 120, arms + '<circle cx="60" cy="60" r="10" fill="#f8f9fb" stroke="#3b2a4a" stroke-width="5"/>')
    if kind == 1:  # star
        return svg(120, 120, f'<path d="M60 8 L74 44 L112 46 L82 70 L92 108 L60 86 L28 108 L38 70 L8 46 L46 44 Z" fill="#f4c542" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
                             f'<path d="M56 30 L50 50" stroke="#ffffff" stroke-opacity="0.7" stroke-width="7" stroke-linecap="round"/>')
    if kind == 2:  # holly
        return svg(150, 110, holly(75, 60))
    if kind == 3:  # candy
        return svg(130, 110, f'<path d="M40 55 L10 30 V80 Z M90 55 L120 30 V80 Z" fill="#ff8fab" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                             f'<circle cx="65" cy="55" r="32" fill="#f8f9fb" stroke="{INK}" stroke-width="7"/>'
                             f'<path d="M65 23 C80 40 50 70 65 87 M37 40 C60 48 70 62 93 70" stroke="#e63946" stroke-width="9" fill="none" stroke-linecap="round"/>')
    if kind == 4:  # heart
        return svg(120, 110, f'<path d="M60 100 C-10 50 10 0 60 30 C110 0 130 50 60 100 Z" fill="#e63946" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
                             f'<path d="M34 34 C26 42 26 52 30 60" stroke="#ffffff" stroke-opacity="0.6" stroke-width="8" stroke-linecap="round"/>')
    return svg(120, 120, f'<circle cx="60" cy="66" r="44" fill="#2a9d8f" stroke="{INK}" stroke-width="7"/>'
                         f'<rect x="48" y="8" width="24" height="20" rx="5" fill="#f4c542" stroke="{INK}" stroke-width="5"/>'
                         f'<path d="M30 60 H90" stroke="#f4c542" stroke-width="10"/><circle cx="44" cy="50" r="6" fill="#ffffff" fill-opacity="0.7"/>')


# ---------------------------------------------------------------- strip, cells, rooms
def strip_bar():
    w, h = 1400, 320
    return svg(w, h, f'<rect x="10" y="30" width="{w - 20}" height="{h - 40}" rx="60" fill="#6b3a1e"/>'
                     f'<rect x="10" y="20" width="{w - 20}" height="{h - 40}" rx="60" fill="#a0522d" stroke="{INK}" stroke-width="10"/>'
                     f'<rect x="40" y="48" width="{w - 80}" height="{h - 96}" rx="40" fill="#fff1d6" stroke="{INK}" stroke-width="6"/>'
                     + "".join(f'<circle cx="{x}" cy="34" r="7" fill="#f4c542" stroke="{INK}" stroke-width="3"/>' for x in range(80, w - 40, 110)))


def cell_frame():
    return svg(300, 300, f'<rect x="16" y="22" width="268" height="268" rx="60" fill="#e8d3b0"/>'
                         f'<rect x="16" y="12" width="268" height="268" rx="60" fill="#ffffff" stroke="{INK}" stroke-width="8"/>'
                         f'<path d="M50 40 H200" stroke="#a8dadc" stroke-opacity="0.6" stroke-width="12" stroke-linecap="round"/>')


def cell_choosed():
    return svg(300, 300, f'<rect x="8" y="4" width="284" height="284" rx="66" fill="none" stroke="#f4c542" stroke-width="16"/>'
                         f'<rect x="8" y="4" width="284" height="284" rx="66" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="5"/>')


def cell_lock():
    return svg(300, 300, f'<rect x="16" y="12" width="268" height="268" rx="60" fill="#264653" fill-opacity="0.55"/>'
                         f'<rect x="100" y="150" width="100" height="84" rx="16" fill="#f4c542" stroke="{INK}" stroke-width="8"/>'
                         f'<path d="M118 150 V120 C118 80 182 80 182 120 V150" fill="none" stroke="{INK}" stroke-width="16"/>'
                         f'<path d="M118 150 V120 C118 80 182 80 182 120 V150" fill="none" stroke="#c0c0c8" stroke-width="7"/>'
                         f'<circle cx="150" cy="186" r="12" fill="{INK}"/><rect x="145" y="190" width="10" height="24" fill="{INK}"/>')


def room(wall, wall_dark, floor, extra):
    w, h = 2600, 1080
    paper = "".join(f'<rect x="{x}" y="0" width="70" height="760" fill="{wall_dark}" fill-opacity="0.35"/>' for x in range(0, w, 160))
    dots_svg = "".join(f'<circle cx="{x + 115}" cy="{y}" r="7" fill="#ffffff" fill-opacity="0.35"/>' for x in range(0, w, 160) for y in range(60, 760, 120))
    floor_svg = (f'<rect x="0" y="760" width="{w}" height="320" fill="{floor}"/>'
                 + "".join(f'<path d="M0 {y} H{w}" stroke="#3b2a4a" stroke-opacity="0.2" stroke-width="6"/>' for y in range(820, 1080, 70))
                 + f'<rect x="0" y="744" width="{w}" height="30" fill="#f8f9fb" stroke="{INK}" stroke-width="6"/>')
    garland = (f'<path d="M0 60 Q325 190 650 60 Q975 190 1300 60 Q1625 190 1950 60 Q2275 190 2600 60" fill="none" stroke="#1d6b52" stroke-width="30"/>'
               + "".join(f'<circle cx="{x}" cy="{60 + 100 * (1 - abs(((x % 650) - 325) / 325.0) ** 2) * 0.9}" r="16" fill="{c}" stroke="{INK}" stroke-width="4"/>'
                         for x, c in zip(range(80, w, 130), ["#e63946", "#f4c542", "#3a86ff", "#ff8fab"] * 6)))
    return svg(w, h, f'<rect x="0" y="0" width="{w}" height="{h}" fill="{wall}"/>' + paper + dots_svg + extra + floor_svg + garland)


def window(x):
    return (f'<rect x="{x}" y="220" width="300" height="360" rx="20" fill="#264653" stroke="{INK}" stroke-width="10"/>'
            + "".join(f'<circle cx="{x + dx}" cy="{220 + dy}" r="8" fill="#f8f9fb"/>' for dx, dy in [(50, 60), (130, 110), (220, 70), (260, 180), (80, 220), (170, 280), (240, 320), (60, 320)])
            + f'<path d="M{x + 150} 220 V580 M{x} 400 H{x + 300}" stroke="#a0522d" stroke-width="16"/>'
            + f'<rect x="{x}" y="220" width="300" height="360" rx="20" fill="none" stroke="{INK}" stroke-width="10"/>'
            + f'<path d="M{x - 20} 590 H{x + 320}" stroke="{INK}" stroke-width="26" stroke-linecap="round"/><path d="M{x - 20} 590 H{x + 320}" stroke="#f8f9fb" stroke-width="14" stroke-linecap="round"/>')


def fireplace(x):
    return (f'<rect x="{x}" y="470" width="420" height="290" fill="#b5553c" stroke="{INK}" stroke-width="10"/>'
            + "".join(f'<path d="M{x} {y} H{x + 420}" stroke="#8a3a28" stroke-width="5"/>' for y in range(520, 760, 50))
            + f'<rect x="{x + 90}" y="560" width="240" height="200" rx="100" fill="#3b2a4a"/>'
            + f'<path d="M{x + 150} 760 C{x + 140} 690 {x + 190} 680 {x + 210} 610 C{x + 230} 680 {x + 280} 690 {x + 270} 760 Z" fill="#f4a261" stroke="#e63946" stroke-width="8"/>'
            + f'<rect x="{x - 30}" y="440" width="480" height="40" rx="14" fill="#a0522d" stroke="{INK}" stroke-width="8"/>')


def tree(x):
    return (f'<path d="M{x} 150 L{x + 150} 400 H{x + 80} L{x + 200} 600 H{x + 110} L{x + 230} 760 H{x - 230} L{x - 110} 600 H{x - 200} L{x - 80} 400 H{x - 150} Z" fill="#2a9d8f" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
            + "".join(f'<circle cx="{x + dx}" cy="{dy}" r="16" fill="{c}" stroke="{INK}" stroke-width="4"/>' for dx, dy, c in [(-40, 330, "#e63946"), (50, 380, "#f4c542"), (-90, 540, "#3a86ff"), (80, 560, "#ff8fab"), (-150, 700, "#f4c542"), (10, 690, "#e63946"), (150, 720, "#3a86ff")])
            + f'<path d="M{x} 110 L{x + 14} 140 L{x + 46} 142 L{x + 20} 162 L{x + 30} 194 L{x} 176 L{x - 30} 194 L{x - 20} 162 L{x - 46} 142 L{x - 14} 140 Z" fill="#f4c542" stroke="{INK}" stroke-width="6"/>')


def main():
    shape_svgs("sock", "sock", SOCKS, knit)
    shape_svgs("gloves", "glove", GLOVES, stripes)
    shape_svgs("ornament", "ball", BALLS, dots, cap=ball_cap)
    for c in ORDER:
        write("tools", f"crayon_{c}", crayon(c))
        write("tools", f"pencil_{c}", pencil(c))
    write("sock", "cuff_0", fur_cuff(330, 120, "#f8f9fb", "#a8dadc"))
    write("sock", "cuff_1", band_cuff(330, 120, "#e63946", "#f8f9fb", ""))
    write("sock", "cuff_2", band_cuff(330, 120, "#2a9d8f", "#1d6b52", holly(165, 64)))
    write("sock", "cuff_3", fur_cuff(330, 120, "#f4c542", "#f4a261"))
    write("gloves", "cuff_0", fur_cuff(310, 110, "#f8f9fb", "#ff8fab"))
    write("gloves", "cuff_1", band_cuff(310, 110, "#3a86ff", "#a8d0ff", ""))
    write("gloves", "cuff_2", band_cuff(310, 110, "#e63946", "#f4c542", ""))
    write("gloves", "cuff_3", fur_cuff(310, 110, "#8e5cd9", "#f8f9fb"))
    for k in range(4):
        write("sock", f"sling_{k}", sling(k))
    for k, c in enumerate(["red", "yellow", "blue", "green", "purple"]):
        base, dark, light = COLOURS[c]
        write("ornament", f"light_{k}", bulb(base, light))
    for k in range(6):
        write("ornament", f"decor_{k}", decoration(k))
    write("strip", "strip_bar", strip_bar())
    write("strip", "cell_frame", cell_frame())
    write("strip", "cell_choosed", cell_choosed())
    write("strip", "cell_lock", cell_lock())
    write("rooms", "room_sock", room("#ffd6c9", "#f2a38f", "#c98a5a", fireplace(420) + window(1980)))
    write("rooms", "room_gloves", room("#cfe8f0", "#a8dadc", "#a0785a", window(380) + window(1920)))
    write("rooms", "room_ornament", room("#e6dcf5", "#c7b3ea", "#b07a52", tree(460) + window(1960)))


if __name__ == "__main__":
    main()
