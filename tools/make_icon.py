#!/usr/bin/env python3
"""Draws the program's icon (a blue shield with a white check mark) at 16, 32 and 48 pixels and
writes it as a Windows .ico with 32-bit images. Usage: make_icon.py <output.ico>"""
import struct
import sys


def shield_pixels(size):
    """BGRA rows, top row first."""
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            u = (x + 0.5) / size  # 0..1 across
            v = (y + 0.5) / size  # 0..1 down
            # The shield: flat top with rounded shoulders, sides curving into a point.
            half = 0.42 if v < 0.55 else 0.42 * max(0.0, (1.0 - v) / 0.45) ** 0.8
            inside = abs(u - 0.5) <= half and 0.06 <= v <= 0.97
            if not inside:
                row += bytes((0, 0, 0, 0))
                continue
            edge = min(half - abs(u - 0.5), v - 0.06)
            if edge < 0.06:
                b, g, r = 0xC0, 0x60, 0x00  # the border blue of the window
            else:
                t = v
                b = int(0xFF - 0x40 * t)
                g = int(0xBA - 0x50 * t)
                r = int(0x6F - 0x50 * t)
                # the check mark
                cx, cy = u - 0.5, v - 0.5
                on_short = -0.22 <= cx <= -0.05 and abs(cy - (0.02 + (cx + 0.22) * 0.9)) < 0.07
                on_long = -0.05 <= cx <= 0.24 and abs(cy - (0.17 - (cx + 0.05) * 1.3)) < 0.07
                if on_short or on_long:
                    b, g, r = 0xFF, 0xFF, 0xFF
            row += bytes((b, g, r, 0xFF))
        rows.append(bytes(row))
    return rows


def icon_image(size):
    rows = shield_pixels(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(reversed(rows))  # bottom-up
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def main():
    sizes = (48, 32, 16)
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
