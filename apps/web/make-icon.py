#!/usr/bin/env python3
"""Draws the game's icon, an ember's flame on the page's dark colour, as a PNG:
make-icon.py SIZE OUT.png. The flame keeps inside the middle 80 %, so a launcher
may cut the icon round (the manifest's "maskable"). Made at build time, so no
picture is kept in the sources."""
import struct
import sys
import zlib

BACKGROUND = (0x12, 0x14, 0x1C)
OUTER = (0xFF, 0x6D, 0x00)
INNER = (0xFF, 0xE1, 0x4D)


def in_flame(x, y, scale, lift):
    """A drop with its point up: round below, sides narrowing to the tip.
    x, y from -1 to 1 (y down), the flame's size `scale` about its round centre."""
    centre = 0.24 + lift
    radius = 0.46 * scale
    tip = centre - 0.98 * scale
    if y >= centre:
        return x * x + (y - centre) ** 2 <= radius * radius
    if y <= tip:
        return False
    return abs(x) <= radius * ((y - tip) / (centre - tip)) ** 1.6


def colour(x, y):
    if in_flame(x, y, 0.52, 0.1):
        return INNER
    if in_flame(x, y, 1.0, 0.0):
        return OUTER
    return BACKGROUND


def draw(size):
    rows = []
    samples = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for py in range(size):
        row = bytearray([0])  # no filter
        for px in range(size):
            total = [0, 0, 0]
            for sx, sy in samples:
                c = colour(2 * (px + sx) / size - 1, 2 * (py + sy) / size - 1)
                for i in range(3):
                    total[i] += c[i]
            row += bytes(t // len(samples) for t in total)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    size, out = int(sys.argv[1]), sys.argv[2]
    with open(out, "wb") as f:
        f.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
