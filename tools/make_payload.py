#!/usr/bin/env python3
"""Builds the suite archive the installer carries: a ZIP file whose entries all lie under one top
folder, as a Windows archiver writes it.

    make_payload.py -o ARCHIVE [--entries-header H] [--digest-source C] --top Varnelweis
                    --pictures images FILE...
    make_payload.py --list-entries H --top Varnelweis --pictures images NAME...

Entries, in this order: the top folder, the FILEs (deflated, under their base names), the pictures
folder, then three PNG pictures generated here (deflated). Folder entries are stored with size 0.

The list of entries is what the suite's uninstaller removes, so it is compiled into it: the second
form writes it as a C++ header from the files' names alone (the uninstaller is itself one of the
files, so the list must exist before it is built). Packing with --entries-header checks that the
archive's entries are exactly that header's, so the two cannot drift apart. --digest-source writes
the archive's length and CRC-32 as a C++ source for the installer, which checks the archive it
carries against them before it writes anything.

Layout details, the same for every entry:
  - version made by 63 on a DOS/Windows host; version needed 20 (files) or 10 (folders);
  - external attributes 0x10 for folders, 0x20 for files;
  - the central directory carries a 36-byte NTFS extra field with the three file times; the local
    headers carry no extra field, so a reader of local headers gets the DOS date and time;
  - one fixed time for every entry, so the archive is the same for the same inputs;
  - no archive comment.
"""

import argparse
import os
import struct
import sys
import zlib

# 2024-06-01 08:00:00, written as DOS date/time and as a Windows FILETIME (UTC).
FIXED_TIME = (2024, 6, 1, 8, 0, 0)
FILETIME_EPOCH_DIFF = 11644473600  # seconds from 1601-01-01 to 1970-01-01
FIXED_UNIX = 1717228800

VERSION_MADE_BY = 63  # host 0 (DOS/Windows) in the high byte
ATTR_DIRECTORY = 0x10
ATTR_ARCHIVE = 0x20


def dos_date_time(t):
    year, month, day, hour, minute, second = t
    date = ((year - 1980) << 9) | (month << 5) | day
    time = (hour << 11) | (minute << 5) | (second // 2)
    return date, time


def ntfs_extra(unix_time):
    filetime = (unix_time + FILETIME_EPOCH_DIFF) * 10_000_000
    times = struct.pack("<QQQ", filetime, filetime, filetime)  # modified, accessed, created
    attribute = struct.pack("<HH", 0x0001, len(times)) + times
    body = struct.pack("<I", 0) + attribute
    field = struct.pack("<HH", 0x000A, len(body)) + body
    assert len(field) == 36
    return field


# --- PNG pictures -------------------------------------------------------------------------------


def png(width, height, pixel):
    """An 8-bit RGBA PNG from pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def shield(size):
    """The suite's emblem: a blue shield with a white check mark on a transparent ground."""
    def pixel(x, y):
        cx = (size - 1) / 2
        half = size * 0.42 * (1.0 if y < size * 0.55 else max(0.0, (size * 0.95 - y) / (size * 0.4)))
        inside = abs(x - cx) <= half and size * 0.06 <= y <= size * 0.95
        if not inside:
            return (0, 0, 0, 0)
        u, v = x / size, y / size
        on_mark = abs(v - (0.55 + (u - 0.42) if u < 0.42 else 0.55 - (u - 0.42) * 1.1)) < 0.06 and 0.25 < u < 0.75
        if on_mark:
            return (255, 255, 255, 255)
        shade = int(200 - 120 * v)
        return (30, max(60, shade // 2), min(255, shade + 40), 255)
    return png(size, size, pixel)


def banner(width, height):
    """A horizontal blue-to-teal band for the suite's windows."""
    def pixel(x, y):
        t = x / max(1, width - 1)
        return (int(20 + 10 * t), int(90 + 100 * t), int(200 - 40 * t), 255)
    return png(width, height, pixel)


def status_dots(size):
    """Three status lamps (green, amber, red) side by side."""
    colours = [(40, 170, 60), (230, 160, 30), (210, 50, 40)]
    def pixel(x, y):
        cell = size
        i = min(2, x // cell)
        cx, cy = i * cell + cell / 2, cell / 2
        if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= (cell * 0.4) ** 2:
            return colours[i] + (255,)
        return (0, 0, 0, 0)
    return png(size * 3, size, pixel)


PICTURES = [
    ("shield.png", lambda: shield(64)),
    ("banner.png", lambda: banner(320, 48)),
    ("status.png", lambda: status_dots(16)),
]


# --- the archive --------------------------------------------------------------------------------


class Archive:
    def __init__(self, level=9):
        self.level = level
        self.data = bytearray()
        self.central = bytearray()
        self.count = 0
        self.date, self.time = dos_date_time(FIXED_TIME)
        self.extra = ntfs_extra(FIXED_UNIX)

    def add(self, name, content, folder):
        raw = name.encode("gbk")
        if folder:
            method, needed, packed, crc = 0, 10, b"", 0
            content = b""
        else:
            compressor = zlib.compressobj(self.level, zlib.DEFLATED, -15)
            packed = compressor.compress(content) + compressor.flush()
            method, needed, crc = 8, 20, zlib.crc32(content)
        offset = len(self.data)
        self.data += struct.pack("<IHHHHHIIIHH", 0x04034B50, needed, 0, method, self.time, self.date, crc,
                                 len(packed), len(content), len(raw), 0)
        self.data += raw + packed
        attributes = ATTR_DIRECTORY if folder else ATTR_ARCHIVE
        self.central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, VERSION_MADE_BY, needed, 0, method,
                                    self.time, self.date, crc, len(packed), len(content), len(raw),
                                    len(self.extra), 0, 0, 0, attributes, offset)
        self.central += raw + self.extra
        self.count += 1

    def finish(self):
        start = len(self.data)
        end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, self.count, self.count, len(self.central), start, 0)
        return bytes(self.data + self.central + end)


def entry_list(top, pictures, names):
    """The archive's entries in order, as (stored name, is folder)."""
    entries = [(top + "/", True)]
    entries += [(f"{top}/{name}", False) for name in names]
    entries.append((f"{top}/{pictures}/", True))
    entries += [(f"{top}/{pictures}/{name}", False) for name, _ in PICTURES]
    for name, _ in entries:
        parts = name.rstrip("/").split("/")
        if name.startswith("/") or ":" in name or "\\" in name or ".." in parts or "" in parts:
            raise SystemExit(f"unsafe entry name: {name!r}")
    return entries


def c_text(text):
    """A C string literal of the GBK bytes of `text` (octal escapes outside printable ASCII)."""
    out = []
    for byte in text.encode("gbk"):
        if 0x20 <= byte < 0x7F and chr(byte) not in '"\\?':
            out.append(chr(byte))
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def entries_header(top, pictures, names):
    lines = [
        "// The entries of the suite archive, in archive order: generated by tools/make_payload.py",
        "// from the list the archive is packed from. Do not edit.",
        "#pragma once",
        "",
        "namespace varnel {",
        "",
        "struct InstalledEntry {",
        "  const char* name;  // as stored: \"/\" separates folders, a folder ends with \"/\"",
        "  bool folder;",
        "};",
        "",
        f"inline constexpr char kTopFolder[] = {c_text(top)};",
        "inline constexpr InstalledEntry kInstalledEntries[] = {",
    ]
    for name, folder in entry_list(top, pictures, names):
        lines.append(f"    {{{c_text(name)}, {'true' if folder else 'false'}}},")
    lines += ["};", "", "}  // namespace varnel", ""]
    return "\n".join(lines)


def digest_source(data):
    return "\n".join([
        "// The length and CRC-32 of the suite archive the installer carries: generated by",
        "// tools/make_payload.py from the archive's bytes. Do not edit.",
        '#include "installer/payload_check.h"',
        "",
        "namespace installer {",
        "",
        "PayloadDigest ExpectedPayloadDigest() {",
        f"  return {{{len(data)}u, 0x{zlib.crc32(data):08X}u}};",
        "}",
        "",
        "}  // namespace installer",
        "",
    ])


def write_if_changed(path, text):
    """Writes `text` unless the file already holds it (so dependants are not rebuilt)."""
    try:
        with open(path, encoding="ascii") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", help="the archive to write")
    parser.add_argument("--list-entries", metavar="HEADER", help="write only the entry list header")
    parser.add_argument("--entries-header", help="check the archive's entries against this header")
    parser.add_argument("--digest-source", help="write the archive's length and CRC-32 here")
    parser.add_argument("--digest-of", metavar="ARCHIVE",
                        help="write only --digest-source, for an archive made elsewhere")
    parser.add_argument("--top", help="the top folder every entry lies under")
    parser.add_argument("--pictures", help="the pictures subfolder's name")
    parser.add_argument("files", nargs="*", help="programs and libraries (or their names), in entry order")
    args = parser.parse_args()
    if args.digest_of:
        if not args.digest_source:
            parser.error("--digest-of needs --digest-source")
        with open(args.digest_of, "rb") as f:
            write_if_changed(args.digest_source, digest_source(f.read()))
        return 0
    if not (args.top and args.pictures and args.files):
        parser.error("--top, --pictures and the files are required")
    names = [os.path.basename(path) for path in args.files]

    if args.list_entries:
        write_if_changed(args.list_entries, entries_header(args.top, args.pictures, names))
        return 0
    if not args.output:
        parser.error("-o is required when packing")
    if args.entries_header:
        with open(args.entries_header, encoding="ascii") as f:
            if f.read() != entries_header(args.top, args.pictures, names):
                raise SystemExit(f"{args.entries_header} does not list the entries being packed")

    archive = Archive()
    contents = dict(zip(names, args.files))
    pictures = dict(PICTURES)
    for name, folder in entry_list(args.top, args.pictures, names):
        if folder:
            archive.add(name, b"", folder=True)
        elif name.startswith(f"{args.top}/{args.pictures}/"):
            archive.add(name, pictures[name.rsplit("/", 1)[1]](), folder=False)
        else:
            with open(contents[name.split("/", 1)[1]], "rb") as f:
                archive.add(name, f.read(), folder=False)

    data = archive.finish()
    temporary = args.output + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, args.output)
    if args.digest_source:
        write_if_changed(args.digest_source, digest_source(data))
    print(f"{args.output}: {archive.count} entries, {len(data)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
