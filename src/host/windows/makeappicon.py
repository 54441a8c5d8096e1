#!/usr/bin/env python3
"""Draws the Quorvel application icon and writes it as a Windows .ico file.

Usage: makeappicon.py [output.ico]   (default: assets/icon/app_icon.ico of the repository)
       makeappicon.py --hicolor [DIR]   (default: assets/icon/hicolor) writes the same picture as
                                        DIR/<size>x<size>/apps/quorvel.png for the Linux packages

Standard library only. The picture: a rounded square with a diagonal indigo-to-sky gradient and
a white "Q" (a ring with a tail) beside a small spark. Small sizes are 32-bit bitmaps, the 256
pixel size is PNG, as Windows expects.
"""
import math
import pathlib
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 256)
SAMPLES = 4  # per axis, for anti-aliasing

TOP_LEFT = (0x63, 0x66, 0xF1)
BOTTOM_RIGHT = (0x0E, 0xA5, 0xE9)


def inside_rounded_square(x, y, margin=0.03, radius=0.22):
    lo, hi = margin + radius, 1.0 - margin - radius
    dx = max(lo - x, 0.0, x - hi)
    dy = max(lo - y, 0.0, y - hi)
    return dx * dx + dy * dy <= radius * radius


def distance_to_segment(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - (ax + t * vx), y - (ay + t * vy))


def is_mark(x, y):
    ring = math.hypot(x - 0.47, y - 0.50)
    if 0.17 <= ring <= 0.27:
        return True
    if distance_to_segment(x, y, 0.56, 0.60, 0.74, 0.80) <= 0.055:
        return True
    return math.hypot(x - 0.77, y - 0.23) <= 0.05


def pixel(px, py, size):
    """Premultiplied-free RGBA of one pixel, averaged over SAMPLES x SAMPLES points."""
    coverage = mark = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) / size
            y = (py + (sy + 0.5) / SAMPLES) / size
            if inside_rounded_square(x, y):
                coverage += 1
                mark += is_mark(x, y)
    if coverage == 0:
        return (0, 0, 0, 0)
    t = (px + py + 1) / (2 * size)
    background = [a + (b - a) * t for a, b in zip(TOP_LEFT, BOTTOM_RIGHT)]
    share = mark / coverage
    rgb = tuple(round(c + (255 - c) * share) for c in background)
    return rgb + (round(255 * coverage / (SAMPLES * SAMPLES)),)


def render(size):
    return [[pixel(x, y, size) for x in range(size)] for y in range(size)]


def png(rows):
    size = len(rows)
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def bitmap(rows):
    size = len(rows)
    # Height counts the colour rows and the mask rows; rows run bottom-up, pixels are BGRA.
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def ico(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for size, blob in images:
        dimension = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    return directory + entries + data


HICOLOR_SIZES = (16, 24, 32, 48, 64, 128, 256)


def write_hicolor(directory):
    for size in HICOLOR_SIZES:
        target = directory / f"{size}x{size}" / "apps" / "quorvel.png"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(png(render(size)))
        print(f"wrote {target}")


def main():
    root = pathlib.Path(__file__).resolve().parents[3]
    if len(sys.argv) > 1 and sys.argv[1] == "--hicolor":
        write_hicolor(pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else root / "assets" / "icon" / "hicolor")
        return
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "icon" / "app_icon.ico"
    images = []
    for size in SIZES:
        rows = render(size)
        images.append((size, png(rows) if size >= 256 else bitmap(rows)))
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_bytes(ico(images))
    print(f"wrote {output}")


if __name__ == "__main__":
    main()
