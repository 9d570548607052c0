#!/usr/bin/env python3
"""Draws the pictures of the science sample (samples/理科の器具.txt): ten
PNGs, seven of shapes and three pixel by pixel, with nothing but Python's
standard library, so that every picture bundled is the program's own, the
same bytes at every run, and shown by every build (PNG needs no Qt part
beyond Qt GUI; SVG and WebP do). Run it from anywhere; it writes into samples/ beside this script's
folder and prints the names it wrote."""

import math
import pathlib
import struct
import zlib

SAMPLES = pathlib.Path(__file__).resolve().parent.parent / "samples"

INK = "#202020"
GLASS = "#d8eef8"
WATER = "#7fb8e6"


# The seven instruments are drawn as shapes (filled outlines and strokes of
# polylines, their curves cut into short segments) on a canvas three times
# the picture's size, then averaged down: smooth edges, and PNGs that every
# build of the program shows, with or without Qt's SVG module.
SCALE = 3


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.w, self.h = width * SCALE, height * SCALE
        # Transparent where nothing is drawn, as the board's colour shows
        # through an SVG's background.
        self.pixels = [[None] * self.w for _ in range(self.h)]

    def fill(self, points, colour):
        """Fills the polygon `points` (closed), even-odd, by scanlines."""
        colour = hex_colour(colour)
        pts = [(x * SCALE, y * SCALE) for x, y in points]
        for row in range(self.h):
            y = row + 0.5
            crossings = []
            for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
                if (y0 <= y < y1) or (y1 <= y < y0):
                    crossings.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            crossings.sort()
            line = self.pixels[row]
            for a, b in zip(crossings[::2], crossings[1::2]):
                for col in range(max(0, math.ceil(a - 0.5)), min(self.w, math.ceil(b - 0.5))):
                    line[col] = colour

    def stroke(self, points, width, colour, closed=False):
        """Strokes the polyline `points`, `width` wide, with round ends."""
        colour = hex_colour(colour)
        pts = [(x * SCALE, y * SCALE) for x, y in points]
        if closed:
            pts = pts + pts[:1]
        half = width * SCALE / 2
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            dx, dy = x1 - x0, y1 - y0
            length = dx * dx + dy * dy
            top = max(0, math.floor(min(y0, y1) - half))
            bottom = min(self.h, math.ceil(max(y0, y1) + half))
            left = max(0, math.floor(min(x0, x1) - half))
            right = min(self.w, math.ceil(max(x0, x1) + half))
            for row in range(top, bottom):
                py = row + 0.5
                line = self.pixels[row]
                for col in range(left, right):
                    px = col + 0.5
                    t = 0 if length == 0 else max(0, min(1, ((px - x0) * dx + (py - y0) * dy) / length))
                    ex, ey = px - x0 - t * dx, py - y0 - t * dy
                    if ex * ex + ey * ey <= half * half:
                        line[col] = colour

    def colour_at(self, x, y):
        # The drawn samples' mean colour, and their share as the alpha.
        total, drawn = [0, 0, 0], 0
        for row in range(y * SCALE, (y + 1) * SCALE):
            for col in range(x * SCALE, (x + 1) * SCALE):
                colour = self.pixels[row][col]
                if colour is not None:
                    drawn += 1
                    for i, value in enumerate(colour):
                        total[i] += value
        if drawn == 0:
            return (0, 0, 0, 0)
        return tuple(round(value / drawn) for value in total) + (round(255 * drawn / SCALE ** 2),)


def quad(p0, p1, p2, steps=24):
    """A quadratic curve from p0 to p2 by p1, without its first point."""
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (k / steps for k in range(1, steps + 1))]


def arc(cx, cy, r, start, end, steps=48):
    """An arc of the circle at (cx, cy), from angle `start` to `end` in
    degrees (y downwards, so 90 is the bottom), both points included."""
    return [(cx + r * math.cos(math.radians(start + (end - start) * k / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * k / steps)))
            for k in range(steps + 1)]


def beaker(c):
    outline = ([(40, 30), (40, 250)] + quad((40, 250), (40, 270), (60, 270)) + [(200, 270)] +
               quad((200, 270), (220, 270), (220, 250)) + [(220, 30)])
    c.fill(outline, GLASS)
    c.stroke(outline, 6, INK)
    c.fill([(43, 150), (217, 150), (217, 250)] + quad((217, 250), (217, 267), (200, 267)) +
           [(60, 267)] + quad((60, 267), (43, 267), (43, 250)), WATER)
    c.stroke([(30, 30), (48, 30)], 6, INK)
    for y in range(70, 250, 40):
        c.stroke([(190, y), (216, y)], 3, INK)


def test_tube(c):
    outline = [(70, 20), (70, 250)] + arc(100, 250, 30, 180, 0) + [(130, 20)]
    c.fill(outline, GLASS)
    c.stroke(outline, 6, INK)
    c.fill([(73, 180), (127, 180)] + arc(100, 250, 27, 0, 180), "#e6a07f")
    c.stroke([(60, 20), (140, 20)], 6, INK)


def lamp(c):
    # An alcohol lamp with its cap beside it: how the flame is put out.
    body = [(40, 230)] + quad((40, 230), (40, 140), (120, 140)) + quad((120, 140), (200, 140),
                                                                      (200, 230))
    c.fill(body, GLASS)
    c.stroke(body, 6, INK, closed=True)
    holder = [(105, 110), (135, 110), (135, 140), (105, 140)]
    c.fill(holder, "#b0b0b0")
    c.stroke(holder, 4, INK, closed=True)
    c.stroke([(120, 110), (120, 80)], 6, "#ffffff")
    cap = ([(250, 60)] + quad((250, 60), (250, 20), (290, 20)) + quad((290, 20), (330, 20),
                                                                      (330, 60)) +
           [(330, 120), (250, 120)])
    c.fill(cap, GLASS)
    c.stroke(cap, 6, INK, closed=True)
    c.stroke([(240, 140), (172, 104)], 4, INK)
    c.fill([(160, 98), (182, 96), (173, 114)], INK)


def flask(c):
    # The bulb: the long way round a circle of radius 70 from the neck's
    # left side to its right.
    centre = 110 + math.sqrt(70 ** 2 - 30 ** 2)
    left = math.degrees(math.atan2(110 - centre, -30))
    right = math.degrees(math.atan2(110 - centre, 30))
    outline = [(100, 20)] + arc(130, centre, 70, left, right - 360, 96) + [(160, 20)]
    c.fill(outline, GLASS)
    c.stroke(outline, 6, INK)
    level = 190 - math.sqrt(66 ** 2 - 64 ** 2)
    start = math.degrees(math.atan2(190 - level, -64))
    end = math.degrees(math.atan2(190 - level, 64))
    c.fill(arc(130, level, 66, start, end, 96), WATER)
    c.stroke([(90, 20), (170, 20)], 6, INK)


def cylinder(c):
    outline = [(80, 20), (80, 260), (120, 260), (120, 20)]
    c.fill(outline, GLASS)
    c.stroke(outline, 5, INK)
    c.fill([(83, 140), (117, 140), (117, 257), (83, 257)], WATER)
    c.stroke([(50, 270), (150, 270)], 10, INK)
    for y in range(40, 250, 20):
        c.stroke([(100, y), (117, y)], 2, INK)


def funnel(c):
    outline = [(20, 30), (240, 30), (145, 150), (145, 270), (115, 270), (115, 150)]
    c.fill(outline, GLASS)
    c.stroke(outline, 6, INK, closed=True)


def magnifier(c):
    lens = arc(110, 110, 80, 0, 360, 120)
    c.fill(lens, GLASS)
    c.stroke(lens, 14, INK)
    c.stroke([(168, 168), (260, 260)], 26, "#8a5a2b")


def drawn(name, width, height, draw):
    canvas = Canvas(width, height)
    draw(canvas)
    png(name, width, height, canvas.colour_at, alpha=True)


def png(name, width, height, colour_at, alpha=False):
    """Writes the PNG `name` of RGB pixels, or RGBA ones with `alpha`."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(colour_at(x, y))
    data = zlib.compress(bytes(rows), 9)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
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
    drawn("ビーカー.png", 260, 300, beaker)
    drawn("試験管.png", 200, 300, test_tube)
    drawn("アルコールランプ.png", 360, 260, lamp)
    png("温度計.png", 140, 380, thermometer)
    png("磁石.png", 400, 140, magnet)
    drawn("丸底フラスコ.png", 260, 280, flask)
    drawn("メスシリンダー.png", 200, 290, cylinder)
    drawn("ろうと.png", 260, 290, funnel)
    drawn("虫めがね.png", 290, 290, magnifier)
    png("方位磁針.png", 220, 220, compass)


if __name__ == "__main__":
    main()
