#!/usr/bin/env python3
"""Builds the benchmark archive: the suite archive's layout at the real suite's size, with content
that deflates like programs and pictures do.

    make_bench_archive.py -o ARCHIVE

Same layout as make_payload.py writes (the same entry writer): the top folder "Varnelweis/",
three programs, nine libraries, the pictures folder, three PNG pictures; 17 entries whose
unpacked sizes add up to exactly 26,990,471 bytes. Deflated at level 6 the archive comes to
about 10.9 MB.

The content is generated, not copied: every byte follows from a fixed seed, so the archive is the
same on every machine and never needs to be stored. Programs and libraries are streams of
"instruction phrases" (short byte sequences reused with a skewed frequency, as compiled code
reuses its idioms) with random immediates between them; the pictures are valid PNG files of
noise, which deflate does not shrink, like real compressed picture data.
"""

import argparse
import os
import random
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_payload import Archive  # noqa: E402  (the suite archive's entry writer)

TOP = "Varnelweis"
PICTURES_FOLDER = "images"
UNPACKED_TOTAL = 26_990_471
LEVEL = 6

# (name, size); the last library takes what is left of the total.
PROGRAMS = [("VarnelAnq.exe", 6_815_744), ("VarnelScan.exe", 4_194_304), ("xzcxa.exe", 2_621_440)]
LIBRARIES = [
    ("VarnelCore.dll", 3_670_016),
    ("VarnelText.dll", 1_572_864),
    ("VarnelClock.dll", 786_432),
    ("VarnelEnv.dll", 917_504),
    ("VarnelProcList.dll", 1_179_648),
    ("VarnelFileRead.dll", 1_048_576),
    ("VarnelCrc.dll", 655_360),
    ("VarnelSha.dll", 1_310_720),
    ("VarnelHex.dll", None),
]
PICTURES = [("shield.png", 389_120), ("banner.png", 143_360), ("status.png", 24_576)]

# The code model, chosen so that level 6 keeps about 39 % of it (as for typical executables).
PHRASES = 10_000
PHRASE_SKEW = 0.9
IMMEDIATE_SHARE = 0.5


def code_like(name, size):
    rng = random.Random("code:" + name)
    words = [rng.randbytes(rng.choice((1, 2, 2, 3, 3, 4, 5, 6))) for _ in range(256)]
    phrases = [b"".join(rng.choices(words, k=rng.randint(2, 10))) for _ in range(PHRASES)]
    weights = [1.0 / (i + 1) ** PHRASE_SKEW for i in range(PHRASES)]
    head = b"MZ" + bytes(58) + struct.pack("<I", 0x80)  # a DOS header's first fields
    out = [head]
    n = len(head)
    batch = 16384
    while n < size:
        chosen = rng.choices(phrases, weights=weights, k=batch)
        for at in rng.choices(range(batch), k=int(batch * IMMEDIATE_SHARE)):
            chosen[at] = rng.randbytes(rng.choice((1, 2, 4)))
        chunk = b"".join(chosen)
        out.append(chunk)
        n += len(chunk)
    return b"".join(out)[:size]


def noise_png(name, size):
    """A PNG of exactly `size` bytes: RGB noise, padded with a private chunk of noise."""
    rng = random.Random("picture:" + name)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    width = 128
    height = max(1, (size - 200) // (width * 3 + 1))
    while True:
        rows = b"".join(b"\x00" + rng.randbytes(width * 3) for _ in range(height))
        body = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 9)))
        tail = chunk(b"IEND", b"")
        padding = size - len(body) - len(tail) - 12
        if padding >= 0:
            return body + chunk(b"prVt", rng.randbytes(padding)) + tail
        height -= max(1, -padding // (width * 3) + 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()

    fixed = sum(s for _, s in PROGRAMS + PICTURES) + sum(s for _, s in LIBRARIES if s)
    libraries = [(n, s if s else UNPACKED_TOTAL - fixed) for n, s in LIBRARIES]

    archive = Archive(level=LEVEL)
    unpacked = 0
    archive.add(TOP + "/", b"", folder=True)
    for name, size in PROGRAMS + libraries:
        archive.add(f"{TOP}/{name}", code_like(name, size), folder=False)
        unpacked += size
    archive.add(f"{TOP}/{PICTURES_FOLDER}/", b"", folder=True)
    for name, size in PICTURES:
        data = noise_png(name, size)
        assert len(data) == size
        archive.add(f"{TOP}/{PICTURES_FOLDER}/{name}", data, folder=False)
        unpacked += size
    assert unpacked == UNPACKED_TOTAL

    data = archive.finish()
    temporary = args.output + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, args.output)
    print(f"{args.output}: {archive.count} entries, {unpacked} bytes unpacked, {len(data)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
