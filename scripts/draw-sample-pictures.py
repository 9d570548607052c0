#!/usr/bin/env python3
"""Draws the pictures of the science sample (samples/理科の器具.txt): seven
SVGs written as text and three PNGs drawn pixel by pixel, with nothing but
Python's standard library, so that every picture bundled is the program's
own. Run it from anywhere; it writes into samples/ beside this script's
folder and prints the names it wrote."""

import math
import pathlib
import struct
import zlib

SAMPLES = pathlib.Path(__file__).resolve().parent.parent / "samples"

INK = "#202020"
GLASS = "#d8eef8"
WATER = "#7fb8e6"


def svg(name, width, height, body):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')
    (SAMPLES / name).write_text(text, encoding="utf-8")
    print(name)


def beaker():
    return (f'<path d="M40 30 L40 250 Q40 270 60 270 L200 270 Q220 270 220 250 L220 30" '
            f'fill="{GLASS}" stroke="{INK}" stroke-width="6"/>\n'
            f'<path d="M43 150 L217 150 L217 250 Q217 267 200 267 L60 267 Q43 267 43 250 Z" '
            f'fill="{WATER}"/>\n'
            f'<path d="M30 30 L48 30" stroke="{INK}" stroke-width="6"/>\n'
            + "".join(f'<path d="M190 {y} L216 {y}" stroke="{INK}" stroke-width="3"/>\n'
                      for y in range(70, 250, 40)))


def test_tube():
    return (f'<path d="M70 20 L70 250 A30 30 0 0 0 130 250 L130 20" fill="{GLASS}" '
            f'stroke="{INK}" stroke-width="6"/>\n'
            f'<path d="M73 180 L127 180 L127 250 A27 27 0 0 1 73 250 Z" fill="#e6a07f"/>\n'
            f'<path d="M60 20 L140 20" stroke="{INK}" stroke-width="6"/>\n')


def lid():
    # An alcohol lamp with its cap beside it: how the flame is put out.
    return (f'<path d="M40 230 Q40 140 120 140 Q200 140 200 230 Z" fill="{GLASS}" '
            f'stroke="{INK}" stroke-width="6"/>\n'
            f'<rect x="105" y="110" width="30" height="30" fill="#b0b0b0" stroke="{INK}" '
            f'stroke-width="4"/>\n'
            f'<path d="M120 110 L120 80" stroke="#ffffff" stroke-width="6"/>\n'
            f'<path d="M250 60 Q250 20 290 20 Q330 20 330 60 L330 120 L250 120 Z" fill="{GLASS}" '
            f'stroke="{INK}" stroke-width="6"/>\n'
            f'<path d="M240 140 L172 104" stroke="{INK}" stroke-width="4"/>\n'
            f'<path d="M160 98 L182 96 L173 114 Z" fill="{INK}"/>\n')


def flask():
    return (f'<path d="M100 20 L100 110 A70 70 0 1 0 160 110 L160 20" fill="{GLASS}" '
            f'stroke="{INK}" stroke-width="6"/>\n'
            f'<path d="M66 190 A66 66 0 0 0 194 190 Z" fill="{WATER}"/>\n'
            f'<path d="M90 20 L170 20" stroke="{INK}" stroke-width="6"/>\n')


def cylinder():
    return (f'<path d="M80 20 L80 260 L120 260 L120 20" fill="{GLASS}" stroke="{INK}" '
            f'stroke-width="5"/>\n'
            f'<rect x="83" y="140" width="34" height="117" fill="{WATER}"/>\n'
            f'<path d="M50 270 L150 270" stroke="{INK}" stroke-width="10"/>\n'
            + "".join(f'<path d="M100 {y} L117 {y}" stroke="{INK}" stroke-width="2"/>\n'
                      for y in range(40, 250, 20)))


def funnel():
    return (f'<path d="M20 30 L240 30 L145 150 L145 270 L115 270 L115 150 Z" fill="{GLASS}" '
            f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>\n')


def magnifier():
    return (f'<circle cx="110" cy="110" r="80" fill="{GLASS}" stroke="{INK}" '
            f'stroke-width="14"/>\n'
            f'<path d="M168 168 L260 260" stroke="#8a5a2b" stroke-width="26" '
            f'stroke-linecap="round"/>\n')


def png(name, width, height, colour_at):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(colour_at(x, y))
    data = zlib.compress(bytes(rows), 9)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    (SAMPLES / name).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                                 chunk(b"IDAT", data) + chunk(b"IEND", b""))
    print(name)


WHITE = (255, 255, 255)


def thermometer(x, y):
    # A tube with its bulb, red up to 25 of a scale from -10 to 50 degrees.
    cx, top, bulb_y = 60, 20, 330
    if (x - cx) ** 2 + (y - bulb_y) ** 2 <= 26 ** 2:
        return (210, 40, 40)
    if abs(x - cx) <= 12 and top <= y <= bulb_y:
        level = bulb_y - 20 - (25 + 10) / 60 * (bulb_y - 20 - top - 10)
        if abs(x - cx) >= 10:
            return (40, 40, 40)
        return (210, 40, 40) if y >= level else (235, 245, 250)
    for mark in range(0, 61, 10):
        my = round(bulb_y - 20 - mark / 60 * (bulb_y - 20 - top - 10))
        if abs(y - my) <= 1 and cx + 16 <= x <= cx + 36:
            return (40, 40, 40)
    return WHITE


def magnet(x, y):
    # A bar magnet: the N pole red, the S pole blue, each with its letter
    # drawn as strokes.
    if not (20 <= y < 120 and 20 <= x < 380):
        return WHITE
    if y in (20, 21, 118, 119) or x in (20, 21, 378, 379):
        return (30, 30, 30)
    left = x < 200
    base = (220, 60, 60) if left else (60, 90, 220)
    lx, ly = (x - 90, y - 45) if left else (x - 270, y - 45)
    if 0 <= lx < 40 and 0 <= ly < 50:
        if left:  # N
            stroke = lx < 6 or lx >= 34 or abs(ly - lx * 50 / 40) < 5
        else:  # S, three bars and two sides
            stroke = (ly < 6 or 22 <= ly < 28 or ly >= 44 or (lx < 6 and ly < 25) or
                      (lx >= 34 and ly > 25))
        if stroke:
            return WHITE
    return base


def compass(x, y):
    # A compass: its needle's north half red, pointing up.
    cx, cy, r = 110, 110, 96
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return WHITE
    if d > r - 6:
        return (40, 40, 40)
    half = 14 * (1 - abs(y - cy) / 80)
    if abs(y - cy) < 80 and abs(x - cx) < half:
        return (210, 40, 40) if y < cy else (60, 60, 60)
    return (245, 245, 235)


def main():
    svg("ビーカー.svg", 260, 300, beaker())
    svg("試験管.svg", 200, 300, test_tube())
    svg("アルコールランプ.svg", 360, 260, lid())
    png("温度計.png", 140, 380, thermometer)
    png("磁石.png", 400, 140, magnet)
    svg("丸底フラスコ.svg", 260, 280, flask())
    svg("メスシリンダー.svg", 200, 290, cylinder())
    svg("ろうと.svg", 260, 290, funnel())
    svg("虫めがね.svg", 290, 290, magnifier())
    png("方位磁針.png", 220, 220, compass)


if __name__ == "__main__":
    main()
