#!/usr/bin/env python3
"""Draws the program icon (a green shield with a white check) into resources/delmo.ico.

Standard library only; the .ico is committed, so this runs only when the picture changes.
"""
import struct
import sys
from pathlib import Path


def shield_pixels(size):
    """Returns rows (top first) of (b, g, r, a) tuples."""
    rows = []
    half = size / 2
    for y in range(size):
        row = []
        for x in range(size):
            u = (x + 0.5 - half) / half          # -1 .. 1
            v = (y + 0.5) / size                 # 0 top .. 1 bottom
            width = 0.85 if v < 0.55 else 0.85 * (1 - (v - 0.55) / 0.45)
            inside = 0.06 < v < 0.97 and abs(u) < width
            if not inside:
                row.append((0, 0, 0, 0))
                continue
            # A check mark: two strokes meeting low in the middle.
            on_check = (abs((v - 0.62) - (u + 0.12) * 0.9) < 0.09 and -0.45 < u < -0.05) or \
                       (abs((v - 0.62) + (u + 0.05) * 1.2) < 0.09 and -0.12 < u < 0.5)
            if on_check:
                row.append((255, 255, 255, 255))
            else:
                shade = int(150 + 60 * (1 - v))
                row.append((40, shade, 30, 255))
        rows.append(row)
    return rows


def dib(size):
    pixels = shield_pixels(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    body = b"".join(bytes(p) for row in reversed(pixels) for p in row)
    mask_row_bytes = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(pixels):
        line = bytearray(mask_row_bytes)
        for x, p in enumerate(row):
            if p[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(line)
    return header + body + mask


def main(out):
    images = [dib(s) for s in (16, 32, 48)]
    offset = 6 + 16 * len(images)
    directory = b""
    for size, image in zip((16, 32, 48), images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    Path(out).write_bytes(struct.pack("<HHH", 0, 1, len(images)) + directory + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "resources" / "delmo.ico")
