#!/usr/bin/env python3
"""Draws the three pictures of the installer window and writes them in their stored formats.

    make_pictures.py OUTPUT_DIR

- logo.png   68 x 78 RGBA PNG, 6,354 bytes: a blue shield with a white rim and a white tick.
- frame.bmp  561 x 10 32-bit BMP, 22,494 bytes: the filled look of the progress bar (blue
             gloss inside a dark blue border); the moving bar uncovers it from the left.
- bar.jpg    81 x 43 baseline JPEG, 699 bytes: the pale, not yet filled part of the track.

The window's colours are RGB(0, 96, 192) for the border and RGB(111, 186, 255) for the light
end of its gradient. The template stores each picture with a fixed byte length, so the PNG is
padded with a tEXt chunk and the JPEG with a comment segment up to that length. Everything is
drawn and encoded here with the Python standard library, so the output is the same on every
machine; the results are committed under resources/pictures/.
"""

import math
import os
import struct
import sys
import zlib

BORDER = (0, 96, 192)
LIGHT = (111, 186, 255)
WHITE = (255, 255, 255)

LOGO_SIZE = (68, 78)
LOGO_BYTES = 6354
FRAME_SIZE = (561, 10)
FRAME_BYTES = 22494
BAR_SIZE = (81, 43)
BAR_BYTES = 699


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def clamp(v, lo=0, hi=255):
    return lo if v < lo else hi if v > hi else v


# ---------------------------------------------------------------------------------------------
# Logo: a shield, drawn with 4 x 4 supersampling for smooth edges.


def shield_half_width(v):
    """Half width (0..1) of the shield at height v (0 top .. 1 tip)."""
    if v < 0.5:
        return 1.0
    t = (v - 0.5) / 0.5
    return max(0.0, math.cos(t * math.pi / 2)) ** 0.9


def inside_shield(u, v):
    """u: -1..1 across, v: 0..1 down, for the shield's own box."""
    if v < 0.0 or v > 1.0:
        return False
    top = 0.02 + 0.10 * u * u  # the top edge dips towards the shoulders
    return v >= top and abs(u) <= shield_half_width(v)


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def draw_logo():
    width, height = LOGO_SIZE
    samples = 4
    # Shield boxes in pixels: outline, white rim, blue body.
    layers = [
        (1.0, 1.0, 66.0, 76.0),  # x0, y0, x1, y1
        (2.5, 2.6, 64.5, 74.2),
        (6.0, 6.6, 61.0, 68.6),
    ]
    tick = [(20.0, 38.0), (30.0, 49.0), (48.0, 26.0)]
    tick_half = 3.6

    def layer_at(x, y):
        for n in (2, 1, 0):
            x0, y0, x1, y1 = layers[n]
            u = (x - (x0 + x1) / 2) / ((x1 - x0) / 2)
            v = (y - y0) / (y1 - y0)
            if inside_shield(u, v):
                return n, u, v
        return None, 0.0, 0.0

    pixels = bytearray()
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    layer, u, v = layer_at(x, y)
                    if layer is None:
                        continue
                    if layer == 0:
                        colour = (0, 64, 140)
                    elif layer == 1:
                        colour = mix(WHITE, (200, 225, 250), v)
                    else:
                        colour = mix(LIGHT, BORDER, min(1.0, v * 1.1))
                        if u < 0:  # the lit half of the shield
                            colour = mix(colour, WHITE, 0.18)
                        d = min(distance_to_segment(x, y, *tick[0], *tick[1]),
                                distance_to_segment(x, y, *tick[1], *tick[2]))
                        if d <= tick_half:
                            colour = WHITE
                    acc[0] += colour[0]
                    acc[1] += colour[1]
                    acc[2] += colour[2]
                    acc[3] += 1
            n = samples * samples
            if acc[3] == 0:
                pixels += bytes(4)
            else:
                pixels += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]),
                                 round(acc[2] / acc[3]), round(255 * acc[3] / n)])
    return pixels


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def encode_png(width, height, rgba, total):
    raw = bytearray()
    stride = width * 4
    previous = bytes(stride)
    for y in range(height):
        row = rgba[y * stride:(y + 1) * stride]
        # Up filter (2): the shield changes slowly from row to row.
        raw.append(2)
        raw += bytes((row[i] - previous[i]) & 0xFF for i in range(stride))
        previous = row
    head = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height,
                                                                  8, 6, 0, 0, 0))
    body = png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    tail = png_chunk(b"IEND", b"")
    keyword = b"Comment\0"
    text = b"Varnel shield logo"
    fill = total - len(head) - len(body) - len(tail) - 12 - len(keyword) - len(text)
    if fill < 0:
        raise SystemExit(f"logo.png: {-fill} bytes over its stored length {total}")
    comment = png_chunk(b"tEXt", keyword + text + b" " * fill)
    return head + comment + body + tail


# ---------------------------------------------------------------------------------------------
# Frame: 32-bit BMP, bottom-up rows of B, G, R, 255.


def draw_frame():
    width, height = FRAME_SIZE
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if y in (0, height - 1) or x in (0, width - 1):
                colour = BORDER
            elif y in (1, height - 2) or x in (1, width - 2):
                colour = (190, 222, 255)
            else:
                t = (y - 2) / (height - 5)
                colour = mix(LIGHT, BORDER, t)
                if y == 2:
                    colour = mix(colour, WHITE, 0.45)
                if (x // 6) % 2 == 0:  # faint stripes, about 4 pixels wide once stretched
                    colour = mix(colour, WHITE, 0.12)
            row.append(colour)
        rows.append(row)
    return rows


def encode_bmp(rows):
    height, width = len(rows), len(rows[0])
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b in row:
            pixels += bytes([b, g, r, 255])
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(pixels), 2835, 2835,
                       0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


# ---------------------------------------------------------------------------------------------
# Bar: a baseline JPEG (YCbCr 4:4:4, optimal Huffman tables so that the small picture fits its
# stored length with room for the comment that pads it).


def draw_bar():
    width, height = BAR_SIZE
    rows = []
    for y in range(height):
        t = y / (height - 1)
        base = mix((246, 250, 255), (206, 224, 246), t)
        if y < 3:
            base = mix(base, (170, 200, 235), (3 - y) / 4)
        rows.append([base] * width)
    return rows


ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27,
    20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58,
    59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
]
LUMA_QUANT = [
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69,
    56, 14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81,
    104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99,
]
CHROMA_QUANT = [
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99,
    99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
]


def scaled_quant(table, quality):
    scale = 5000 // quality if quality < 50 else 200 - 2 * quality
    return [clamp((q * scale + 50) // 100, 1, 255) for q in table]


COSINES = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]


def forward_dct(block):
    out = [0.0] * 64
    for v in range(8):
        cv = math.sqrt(0.5) if v == 0 else 1.0
        for u in range(8):
            cu = math.sqrt(0.5) if u == 0 else 1.0
            s = 0.0
            for y in range(8):
                cy = COSINES[v][y]
                row = block[y * 8:(y + 1) * 8]
                for x in range(8):
                    s += row[x] * COSINES[u][x] * cy
            out[v * 8 + u] = 0.25 * cu * cv * s
    return out


def magnitude(value):
    """(bit count, bits) of a coefficient in JPEG's magnitude coding."""
    if value == 0:
        return 0, 0
    size = abs(value).bit_length()
    bits = value if value > 0 else value + (1 << size) - 1
    return size, bits


def huffman_table(frequencies):
    """Optimal code lengths limited to 16 bits (the JPEG way): (BITS[1..16], HUFFVAL)."""
    freq = dict(frequencies)
    freq[256] = 1  # reserves the all-ones code
    sizes = {s: 0 for s in freq}
    others = {s: None for s in freq}
    active = dict(freq)
    while len(active) > 1:
        v1 = min(active, key=lambda s: (active[s], -s))
        f1 = active.pop(v1)
        v2 = min(active, key=lambda s: (active[s], -s))
        f2 = active.pop(v2)
        active[v1] = f1 + f2
        for start in (v1, v2):
            s = start
            sizes[s] += 1
            while others[s] is not None:
                s = others[s]
                sizes[s] += 1
        s = v1
        while others[s] is not None:
            s = others[s]
        others[s] = v2
    bits = [0] * 33
    for s, size in sizes.items():
        bits[size] += 1
    i = 32
    while i > 16:
        while bits[i] > 0:
            j = i - 2
            while bits[j] == 0:
                j -= 1
            bits[i] -= 2
            bits[i - 1] += 1
            bits[j + 1] += 2
            bits[j] -= 1
        i -= 1
    while bits[i] == 0:
        i -= 1
    bits[i] -= 1
    values = sorted((s for s in sizes if s != 256), key=lambda s: (sizes[s], s))
    return bits[1:17], values


def huffman_codes(bits, values):
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[values[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.count = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.count += 1
            if self.count == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)  # byte stuffing
                self.acc, self.count = 0, 0

    def flush(self):
        while self.count:
            self.put(1, 1)
        return bytes(self.out)


def jpeg_blocks(rows, quants):
    """Quantised zigzag blocks in scan order: per MCU, one block each of Y, Cb, Cr."""
    height, width = len(rows), len(rows[0])
    planes = [[], [], []]
    for row in rows:
        for c in range(3):
            planes[c].append([])
        for r, g, b in row:
            planes[0][-1].append(0.299 * r + 0.587 * g + 0.114 * b)
            planes[1][-1].append(128 - 0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2][-1].append(128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
    blocks = []
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            for c in range(3):
                block = []
                for y in range(8):
                    src = planes[c][min(by + y, height - 1)]
                    for x in range(8):
                        block.append(src[min(bx + x, width - 1)] - 128)
                coefficients = forward_dct(block)
                q = quants[0 if c == 0 else 1]
                blocks.append((c, [round(coefficients[ZIGZAG[k]] / q[ZIGZAG[k]])
                                   for k in range(64)]))
    return blocks


def jpeg_symbols(blocks):
    """Per block the (table class, table id, symbol, extra bits, extra length) sequence."""
    previous = [0, 0, 0]
    out = []
    for c, zz in blocks:
        table = 0 if c == 0 else 1
        diff = zz[0] - previous[c]
        previous[c] = zz[0]
        size, bits = magnitude(diff)
        out.append((0, table, size, bits, size))
        run = 0
        for k in range(1, 64):
            if zz[k] == 0:
                run += 1
                continue
            while run > 15:
                out.append((1, table, 0xF0, 0, 0))
                run -= 16
            size, bits = magnitude(zz[k])
            out.append((1, table, (run << 4) | size, bits, size))
            run = 0
        if run:
            out.append((1, table, 0x00, 0, 0))
    return out


def encode_jpeg(rows, total, quality=90):
    height, width = len(rows), len(rows[0])
    quants = [scaled_quant(LUMA_QUANT, quality), scaled_quant(CHROMA_QUANT, quality)]
    symbols = jpeg_symbols(jpeg_blocks(rows, quants))
    tables = {}
    for cls in (0, 1):
        for tid in (0, 1):
            freq = {}
            for c, t, s, _, _ in symbols:
                if c == cls and t == tid:
                    freq[s] = freq.get(s, 0) + 1
            tables[(cls, tid)] = huffman_table(freq)
    codes = {key: huffman_codes(*table) for key, table in tables.items()}
    writer = BitWriter()
    for cls, tid, symbol, bits, length in symbols:
        code, code_length = codes[(cls, tid)][symbol]
        writer.put(code, code_length)
        if length:
            writer.put(bits, length)
    scan = writer.flush()

    def segment(marker, data):
        return bytes([0xFF, marker]) + struct.pack(">H", len(data) + 2) + data

    jfif = segment(0xE0, b"JFIF\0" + bytes([1, 1, 0]) + struct.pack(">HH", 1, 1) + bytes(2))
    dqt = segment(0xDB, bytes([0]) + bytes(quants[0][ZIGZAG[k]] for k in range(64)) +
                  bytes([1]) + bytes(quants[1][ZIGZAG[k]] for k in range(64)))
    sof = segment(0xC0, struct.pack(">BHHB", 8, height, width, 3) +
                  bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
    dht_data = bytearray()
    for (cls, tid), (bits, values) in sorted(tables.items()):
        dht_data += bytes([(cls << 4) | tid]) + bytes(bits) + bytes(values)
    dht = segment(0xC4, bytes(dht_data))
    sos = segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
    text = b"Varnel progress bar"
    fill = total - (2 + len(jfif) + 4 + len(text) + len(dqt) + len(sof) + len(dht) + len(sos) +
                    len(scan) + 2)
    if fill < 0:
        raise SystemExit(f"bar.jpg: {-fill} bytes over its stored length {total}")
    comment = segment(0xFE, text + b" " * fill)
    return b"\xff\xd8" + jfif + comment + dqt + sof + dht + sos + scan + b"\xff\xd9"


def write(path, data, expected):
    if len(data) != expected:
        raise SystemExit(f"{path}: {len(data)} bytes, expected {expected}")
    with open(path, "wb") as f:
        f.write(data)
    print(f"{path}: {len(data)} bytes")


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "logo.png"), encode_png(*LOGO_SIZE, draw_logo(), LOGO_BYTES),
          LOGO_BYTES)
    write(os.path.join(out, "frame.bmp"), encode_bmp(draw_frame()), FRAME_BYTES)
    write(os.path.join(out, "bar.jpg"), encode_jpeg(draw_bar(), BAR_BYTES), BAR_BYTES)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
