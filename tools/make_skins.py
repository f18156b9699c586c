#!/usr/bin/env python3
"""Draws the list control's skin bitmaps into resources/skins/ and writes skins.cmake there.

Standard library only; the BMP files are committed, so this runs only when a skin changes.
Each bitmap is 24-bit with a 40-byte header, named "<SKIN>-<PART>" in the program.

Geometry the drawing code relies on:
- HEADER: four equal frames side by side (normal, pressed, hot, unused), at most 17 high;
  top band, bottom band and centre uniform along x, edge lines only in the 3-px side strips.
- CHECKED, UNCHECKED, CHKDISABLED: 16 x 16 on magenta (the transparent key), every other
  pixel's max + min at least 3 away from 255 (colourising turns those into the key).
- Scroll bars: arrows and thumbs hold two frames side by side (normal, pressed); thumbs have
  4-px caps along the bar; thumb middles and tracks are uniform along the bar.
"""
import struct
import sys
from pathlib import Path

MAGENTA = (255, 0, 255)

# name: (face, edge, pressed face, hot face, accent) as (r, g, b)
SKINS = {
    "CLASSIC": ((212, 208, 200), (128, 128, 128), (190, 186, 178), (232, 228, 220), (40, 40, 40)),
    "ECLIPSE": ((200, 206, 222), (70, 80, 110), (170, 178, 200), (222, 228, 240), (30, 40, 90)),
    "LIME": ((206, 234, 190), (70, 130, 50), (176, 214, 156), (226, 246, 214), (30, 100, 20)),
    "METALLIC": ((222, 224, 228), (110, 114, 122), (192, 196, 202), (240, 242, 246), (60, 64, 70)),
    "GLOSS": ((214, 228, 246), (60, 100, 170), (178, 202, 236), (236, 244, 252), (20, 60, 140)),
    "XP": ((236, 233, 216), (172, 168, 153), (222, 219, 202), (250, 248, 236), (33, 161, 33)),
}
SCROLL_SKINS = ["CLASSIC", "ECLIPSE", "LIME", "METALLIC", "GLOSS"]

# skin: (arrow w, h), (HZSCTB), (HZSCTY), (HZSCSZ), (VTBTTB), (VTSCTY)
SCROLL_SIZES = {
    "CLASSIC": ((32, 16), (50, 16), (24, 16), (16, 16), (32, 25), (16, 24)),
    "ECLIPSE": ((32, 16), (80, 16), (24, 16), (16, 16), (32, 40), (16, 24)),
    "LIME": ((32, 16), (60, 16), (24, 16), (16, 16), (32, 24), (16, 24)),
    "METALLIC": ((34, 17), (68, 17), (20, 17), (17, 17), (34, 34), (17, 20)),
    "GLOSS": ((36, 18), (80, 16), (16, 15), (16, 16), (32, 40), (15, 16)),
}


def safe(c):
    """Moves a colour whose max + min lies near 255 away from it (it would colourise to the key)."""
    r, g, b = c
    while abs(max(r, g, b) + min(r, g, b) - 255) < 3:
        r, g, b = (min(255, v + 2) for v in (r, g, b))
    return (r, g, b)


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b) with y = 0 the top row; rows are stored bottom-up."""
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        body += row + bytes(stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    path.write_bytes(header + info + body)


def header(skin):
    face, edge, pressed, hot, _ = SKINS[skin]
    fw, fh = 20, 17
    faces = [face, pressed, hot, face]

    def px(x, y):
        f, xf = divmod(x, fw)
        base = faces[f]
        if y >= fh - 3:  # bottom band, uniform along x
            return shade(edge, 1.0 if y == fh - 1 else 1.25)
        if y < 3:        # top band, uniform along x
            return shade(base, 1.05 if y else 1.1)
        if xf >= fw - 2 and 3 <= y <= fh - 4:  # divider in the right strip
            return edge if xf == fw - 2 else (255, 255, 255)
        return shade(base, 1.0 - 0.02 * (y - 3) / 2)

    return fw * 4, fh, px


def check_box(skin, state):
    face, edge, _, _, accent = SKINS[skin]
    box = safe(edge) if state != "CHKDISABLED" else safe((160, 160, 160))
    fill = safe((250, 250, 250)) if state != "CHKDISABLED" else safe((224, 224, 224))
    mark = safe(accent) if state == "CHECKED" else safe((150, 150, 150))
    ticks = {(x, y) for x, y in [(4, 7), (5, 8), (6, 9), (7, 8), (8, 7), (9, 6), (10, 5), (11, 4)]}

    def px(x, y):
        if x in (1, 14) and 1 <= y <= 14 or y in (1, 14) and 1 <= x <= 14:
            return box
        if 2 <= x <= 13 and 2 <= y <= 13:
            if state != "UNCHECKED" and ((x, y) in ticks or (x, y - 1) in ticks or (x, y - 2) in ticks):
                return mark
            return fill
        return MAGENTA

    return 16, 16, px


def arrow(skin, w, h, direction):
    """Two frames (normal, pressed) of a square button with a small triangle."""
    face, edge, pressed, _, accent = SKINS[skin]
    fw = w // 2

    def px(x, y):
        f, xf = divmod(x, fw)
        if xf == 0 or y == 0 or xf == fw - 1 or y == h - 1:
            return edge
        u, v = xf - fw // 2, y - h // 2  # centred coordinates
        along, across = {"up": (-v, u), "down": (v, u), "left": (-u, v), "right": (u, v)}[direction]
        if -2 <= along <= 2 and abs(across) <= 2 - along:
            return accent
        return pressed if f else face

    return w, h, px


def thumb(skin, w, h, vertical):
    face, edge, pressed, _, _ = SKINS[skin]

    def px(x, y):
        if vertical:
            f, across = divmod(x, w // 2)
            pos, length, width = y, h, w // 2
        else:
            f, pos = divmod(x, w // 2)
            across, length, width = y, w // 2, h
        base = pressed if f else face
        if across in (0, width - 1):
            return edge
        if pos < 4 or pos >= length - 4:  # caps
            return edge if pos in (0, length - 1) else shade(base, 0.92)
        return shade(base, 1.0 - 0.03 * abs(across - width // 2))

    return w, h, px


def track(skin, w, h, vertical):
    face = SKINS[skin][0]

    def px(x, y):
        across, width = (x, w) if vertical else (y, h)
        return shade(face, 0.9 if across in (0, width - 1) else 0.97)

    return w, h, px


def size_box(skin, w, h):
    face, edge = SKINS[skin][0], SKINS[skin][1]

    def px(x, y):
        return edge if (x + y) % 4 == 0 and x + y > w else face

    return w, h, px


def every_bitmap():
    """(name, width, height, pixel) of all 71 bitmaps."""
    for skin in SKINS:
        yield (f"{skin}-HEADER", *header(skin))
        for state in ("CHECKED", "UNCHECKED", "CHKDISABLED"):
            yield (f"{skin}-{state}", *check_box(skin, state))
    for skin in SCROLL_SKINS:
        a, htb, hty, hsz, vtb, vty = SCROLL_SIZES[skin]
        yield (f"{skin}-HZSCLFT", *arrow(skin, *a, "right"))
        yield (f"{skin}-HZSCRT", *arrow(skin, *a, "left"))
        yield (f"{skin}-VTBTUP", *arrow(skin, *a, "up"))
        yield (f"{skin}-VTSCDN", *arrow(skin, *a, "down"))
        yield (f"{skin}-HZSCTB", *thumb(skin, *htb, False))
        yield (f"{skin}-HZSCTY", *track(skin, *hty, False))
        yield (f"{skin}-HZSCSZ", *size_box(skin, *hsz))
        yield (f"{skin}-VTBTTB", *thumb(skin, *vtb, True))
        yield (f"{skin}-VTSCTY", *track(skin, *vty, True))
    yield ("DIVIDER", 3, 16, lambda x, y: ((90, 90, 90), (255, 255, 255), (90, 90, 90))[x])
    bar = (49, 106, 197)
    yield ("SELECTORBAR", 16, 18, lambda x, y: shade(bar, 0.7 if x in (0, 15) or y in (0, 17) else
                                                       1.0 + 0.012 * (9 - abs(y - 9))))


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources" / "skins"
    out.mkdir(parents=True, exist_ok=True)
    lines = ["# Generated by tools/make_skins.py: the list control's skin bitmaps (BITMAP by name).",
             "list(APPEND DELMO_EMBEDDED_RESOURCES"]
    for name, w, h, px in every_bitmap():
        file = name.lower() + ".bmp"
        write_bmp(out / file, w, h, px)
        lines.append(f"  BITMAP {name} skins/{file}")
    (out / "skins.cmake").write_text("\n".join(lines) + ")\n")


if __name__ == "__main__":
    main()
