#!/usr/bin/env python3
"""Builds a window template segment from a readable description.

The description is a TOML file: the event procedures (their order fixes the handler offsets), then
one or more windows, each with its items (the window item first, then units and menu items in
template order). Per-type blocks are written from named fields by unit type; any field left out
takes the unit type's template default. Pictures are named by file path.

    make_template.py DESCRIPTION -o SEGMENT.bin [--entries ENTRIES.S] [--pictures-dir DIR]
                     [--depfile FILE]
    make_template.py --check-fields DUMP

The block layouts below must be the runtime's own: the runtime describes each unit type's block
once, in a constant field table, and a test program prints those tables (tests/tools/
field_table_dump.cpp). --check-fields compares that print with UNIT_TYPES and fails on any
difference in a type's highest version or in a field's name, encoding, default or version.

Handler offsets are fixed here, before the program is linked: the code base is a table of entry
stubs, one 8-byte slot per procedure, so procedure k is reached at code base + 8 * k. --entries
writes that table as a GNU assembler file (valid for i686 and x86_64) defining `nx_event_entries`;
slot k jumps to `nx_<procedure k>`, the assembler name the program gives its procedure. It also
defines `nx_event_entry_count`, a read-only dword with the number of slots, which the program
puts into its header so the runtime refuses an offset that names no slot.

Item ids are checked as the runtime checks them: the window item's id is 0x0601xxxx, a unit's
0x16xxxxxx and a menu item's 0x26xxxxxx (low 24 bits non-zero for both), and no two items of a
window share an id.

Encodings (all little-endian): dword 32 bits, word 16 bits; counted text = dword length + bytes;
zero-terminated text = bytes + 0; byte array = dword length + bytes. Texts are code page 936.

Description keys (TOML):

    procedures = ["OnA", "OnB"]        # entry slot order: OnA at offset 0, OnB at offset 8
    [[windows]]
    id = 0x52010001                    # window id
    flags = 0  reserved = 0  text1 = ""  text2 = ""        # all optional
    [[windows.items]]                  # item 0 is the window item, then units in template order
    id = 0x06010000
    type = "window"                    # a name of UNIT_TYPES below, or type_id = 0x00090001
    name = ""  text2 = ""  tag = ""    # zero-terminated texts
    left = 0  top = 0  width = 0  height = 0
    parent = "name" or an id (0 = the window)     children = ["name", 0, 0x16000001]
    flags = ["visible", "disabled", "tab_stop", "bit4"] or an integer
    tab_order = 0  delegate = 0  mouse_pointer = "00000000" (hex)
    events = [{ event = 0, procedure = "OnA" }, { event = -2, offset = -1 }]
    [windows.items.block]              # absent: no per-type block
    version = 2                        # default: the type's highest
    caption = "..."                    # named fields of the type's layout; left out = default
    font = { height = -12, weight = 700, underline = 1, charset = 134, face = "宋体" }
    picture = "logo.png"               # relative to --pictures-dir, else to the description
    # or, for any type: entries = [{dword = 1}, {word = 2}, {font = {...}}, {bytes = "f"},
    #                              {text = "t"}, {hex = "raw bytes"}]
    [[windows.items]]                  # a menu item
    kind = "menu"  id = 0x26000001  name = ""  caption = ""  menu_flags = 0
    value_1 = 0  value_2 = 0  procedure = "OnB" (or offset = -1)
"""

import argparse
import os
import re
import struct
import sys
import tomllib

ENCODING = "gbk"  # code page 936
SLOT_SIZE = 8
NO_HANDLER = -1

# Item flags (unit record field 17).
ITEM_FLAG_BITS = {"visible": 0x1, "disabled": 0x2, "tab_stop": 0x4, "bit4": 0x10}

# The menu item's type id: core library, type 3.
MENU_ITEM_TYPE_ID = 0x00010003


class DescriptionError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Per-type block layouts. Each field: (name, kind, default, since version). Kinds:
#   dword  32-bit integer (signed or unsigned in the description)
#   word   16-bit integer
#   font   byte array of a 60-byte LOGFONTA, or empty for the default GUI font
#   bytes  byte array: a picture, icon or sound file (path), or empty
#   text   counted text
# A field whose "since" is above the block's version is not written. REQUIRED marks a field with
# no template default, which the description must give.
REQUIRED = object()

WINDOW_FIELDS = [
    ("border_style", "dword", 2, 1),
    ("picture_layout", "dword", 1, 1),
    ("background_colour", "dword", 0xFF000000, 1),
    ("maximize_box", "dword", 0, 1),
    ("minimize_box", "dword", 1, 1),
    ("control_box", "dword", 1, 1),
    ("start_position", "dword", 1, 1),
    ("close_allowed", "dword", 1, 1),
    ("sound_play_mode", "dword", 0, 1),
    ("enter_moves_focus", "dword", 0, 1),
    ("esc_closes", "dword", 1, 1),
    ("f1_opens_help", "dword", 0, 1),
    ("help_topic", "dword", 0, 1),
    ("show_in_taskbar", "dword", 1, 2),
    ("drag_anywhere", "dword", 0, 3),
    ("window_shape", "dword", 0, 3),
    ("always_on_top", "dword", 0, 4),
    ("keep_title_active", "dword", 0, 5),
    ("class_name", "text", "", 6),
    ("background_picture", "bytes", "", 1),
    ("icon", "bytes", "", 1),
    ("background_sound", "bytes", "", 1),
    ("title", "text", "", 1),
    ("help_file", "text", "", 1),
]

EDIT_BOX_FIELDS = [
    ("border_style", "dword", 1, 0),
    ("text_colour", "dword", 0, 0),
    ("background_colour", "dword", 0xFFFFFF, 0),
    ("hide_selection", "dword", 1, 0),
    ("max_length", "dword", 0, 0),
    ("multi_line", "dword", 0, 0),
    ("scroll_bars", "dword", 0, 0),
    ("alignment", "dword", 0, 0),
    ("input_mode", "dword", 0, 0),
    ("password_char", "word", 42, 0),
    ("letter_case", "dword", 0, 0),
    ("spin", "dword", 0, 0),
    ("spin_minimum", "dword", 0, 0),
    ("spin_maximum", "dword", 100, 0),
    ("selection_start", "dword", 0, 0),
    ("selection_length", "dword", 0, 0),
    ("font", "font", "", 0),
    ("content", "text", "", 0),
    ("data_source", "text", "", 2),
    ("data_column", "text", "", 2),
]

PICTURE_BOX_FIELDS = [
    ("border_style", "dword", 0, 0),
    ("background_colour", "dword", 0xFF000000, 0),
    ("display_mode", "dword", 0, 0),
    ("animate", "dword", 1, 0),
    ("picture", "bytes", "", 0),
    ("data_source", "text", "", 2),
    ("data_column", "text", "", 2),
]

SHAPE_BOX_FIELDS = [
    ("background_colour", "dword", 0xFF000000, 0),
    ("shape", "dword", 0, 0),
    ("edge", "dword", 0, 0),
    ("line_style", "dword", 1, 0),
    ("line_width", "dword", 1, 0),
    ("line_colour", "dword", 0, 0),
    ("fill_colour", "dword", 0xFF000000, 0),
]

# Stored order differs from the property order twice: frame width before border style, and
# vertical alignment before word wrap.
LABEL_FIELDS = [
    ("text_effect", "dword", 0, 0),
    ("frame_width", "dword", 8, 0),
    ("border_style", "dword", 0, 0),
    ("frame_colour_1", "dword", 0x808080, 0),
    ("frame_colour_2", "dword", 0xFFFFFF, 0),
    ("frame_colour_3", "dword", 0x808080, 0),
    ("text_colour", "dword", 0, 0),
    ("background_colour", "dword", 0xFF000000, 0),
    ("picture_layout", "dword", 1, 0),
    ("gradient_mode", "dword", 0, 0),
    ("gradient_colour_1", "dword", 0x808080, 0),
    ("gradient_colour_2", "dword", 0xFFFFFF, 0),
    ("gradient_colour_3", "dword", 0x808080, 0),
    ("horizontal_alignment", "dword", 0, 0),
    ("vertical_alignment", "dword", 1, 0),
    ("word_wrap", "dword", 0, 0),
    ("font", "font", "", 0),
    ("picture", "bytes", "", 0),
    ("caption", "text", "标签", 0),
    ("data_source", "text", "", 2),
    ("data_column", "text", "", 2),
]

BUTTON_FIELDS = [
    ("default_button", "dword", 0, 0),
    ("horizontal_alignment", "dword", 1, 0),
    ("vertical_alignment", "dword", 1, 0),
    ("picture", "bytes", "", 0),
    ("font", "font", "", 0),
    ("caption", "text", "按钮", 0),
]

CHECK_BOX_FIELDS = [
    ("push_like", "dword", 0, 0),
    ("flat", "dword", 0, 0),
    ("text_on_left", "dword", 0, 0),
    ("horizontal_alignment", "dword", 0, 0),
    ("vertical_alignment", "dword", 1, 0),
    ("text_colour", "dword", 0, 0),
    ("background_colour", "dword", 0xFF000000, 0),
    ("checked", "dword", 0, 0),
    ("picture", "bytes", "", 0),
    ("font", "font", "", 0),
    ("caption", "text", "选择框", 0),
    ("data_source", "text", "", 2),
    ("data_column", "text", "", 2),
]

# The hover colour's default is the system highlight colour of the machine the template was
# designed on, so a description has to state it.
HYPERLINK_FIELDS = [
    ("link_kind", "dword", 0, 0),
    ("normal_colour", "dword", 0xFF0000, 0),
    ("visited_colour", "dword", 0x000080, 0),
    ("hover_colour", "dword", REQUIRED, 0),
    ("background_colour", "dword", 0xFF000000, 0),
    ("border_style", "dword", 0, 0),
    ("font", "font", "", 0),
    ("caption", "text", "", 0),
    ("email_address", "text", "", 0),
    ("web_address", "text", "", 0),
]

TIMER_FIELDS = [
    ("interval", "dword", 0, 0),
]

TRANS_LABEL_FIELDS = [
    ("text_effect", "dword", 0, 0),
    ("text_colour", "dword", 0, 0),
    ("horizontal_alignment", "dword", 0, 0),
    ("vertical_alignment", "dword", 1, 0),
    ("word_wrap", "dword", 0, 0),
    ("font", "font", "", 0),
    ("caption", "text", "透明标签", 0),
]

# name: (library number, type number, highest block version, fields or None for no block)
UNIT_TYPES = {
    "window": (1, 1, 6, WINDOW_FIELDS),
    "edit_box": (1, 5, 2, EDIT_BOX_FIELDS),
    "picture_box": (1, 6, 2, PICTURE_BOX_FIELDS),
    "shape_box": (1, 7, 1, SHAPE_BOX_FIELDS),
    "label": (1, 10, 2, LABEL_FIELDS),
    "button": (1, 11, 1, BUTTON_FIELDS),
    "check_box": (1, 12, 2, CHECK_BOX_FIELDS),
    "hyperlink_box": (1, 29, 1, HYPERLINK_FIELDS),
    "timer": (1, 32, 1, TIMER_FIELDS),
    "transparent_label": (2, 5, 1, TRANS_LABEL_FIELDS),
    "archive": (5, 1, None, None),
}

FONT_FIELDS = {
    # name: (offset, struct format, default)
    "height": (0, "<i", 0),
    "width": (4, "<i", 0),
    "escapement": (8, "<i", 0),
    "orientation": (12, "<i", 0),
    "weight": (16, "<i", 0),
    "italic": (20, "<B", 0),
    "underline": (21, "<B", 0),
    "strike_out": (22, "<B", 0),
    "charset": (23, "<B", 0),
    "out_precision": (24, "<B", 0),
    "clip_precision": (25, "<B", 0),
    "quality": (26, "<B", 0),
    "pitch_and_family": (27, "<B", 0),
}
LOGFONT_SIZE = 60
FACE_OFFSET = 28
FACE_SIZE = 32


# ---------------------------------------------------------------------------------------------
# Encoders


def u32(value, what):
    if not isinstance(value, int) or isinstance(value, bool):
        raise DescriptionError(f"{what}: expected an integer, got {value!r}")
    if not -0x80000000 <= value <= 0xFFFFFFFF:
        raise DescriptionError(f"{what}: {value} does not fit 32 bits")
    return struct.pack("<I", value & 0xFFFFFFFF)


def u16(value, what):
    if not isinstance(value, int) or not -0x8000 <= value <= 0xFFFF:
        raise DescriptionError(f"{what}: {value!r} does not fit 16 bits")
    return struct.pack("<H", value & 0xFFFF)


def encode_text(value, what):
    if not isinstance(value, str):
        raise DescriptionError(f"{what}: expected a text, got {value!r}")
    try:
        return value.encode(ENCODING)
    except UnicodeEncodeError as e:
        raise DescriptionError(f"{what}: not representable in code page 936: {e}") from e


def counted_text(value, what):
    data = encode_text(value, what)
    return u32(len(data), what) + data


def zero_text(value, what):
    data = encode_text(value, what)
    if b"\0" in data:
        raise DescriptionError(f"{what}: a zero-terminated text cannot hold a zero byte")
    return data + b"\0"


def byte_array(data, what):
    return u32(len(data), what) + data


def parse_hex(value, what):
    if not isinstance(value, str):
        raise DescriptionError(f"{what}: expected a hex string, got {value!r}")
    try:
        return bytes.fromhex(value)
    except ValueError as e:
        raise DescriptionError(f"{what}: {e}") from e


def logfont(fields, what):
    """A 60-byte LOGFONTA from {height, weight, ..., face}; an empty value is the default font."""
    if fields in ("", None):
        return b""
    if not isinstance(fields, dict):
        raise DescriptionError(f"{what}: a font is a table of LOGFONTA fields")
    data = bytearray(LOGFONT_SIZE)
    for key, value in fields.items():
        if key == "face":
            face = encode_text(value, f"{what}.face")
            if len(face) >= FACE_SIZE:
                raise DescriptionError(f"{what}.face: longer than {FACE_SIZE - 1} bytes")
            data[FACE_OFFSET:FACE_OFFSET + len(face)] = face
        elif key in FONT_FIELDS:
            offset, fmt, _ = FONT_FIELDS[key]
            try:
                struct.pack_into(fmt, data, offset, value)
            except struct.error as e:
                raise DescriptionError(f"{what}.{key}: {e}") from e
        else:
            raise DescriptionError(f"{what}: unknown font field {key!r}")
    return bytes(data)


class Context:
    """What the encoders need besides the description: where files are and what they read."""

    def __init__(self, description_dir, pictures_dir):
        self.description_dir = description_dir
        self.pictures_dir = pictures_dir
        self.inputs = []

    def file_bytes(self, value, what):
        if value == "":
            return b""
        if isinstance(value, dict) and "hex" in value:
            return parse_hex(value["hex"], what)
        if not isinstance(value, str):
            raise DescriptionError(f"{what}: expected a file path or {{hex = ...}}")
        base = self.pictures_dir or self.description_dir
        path = value if os.path.isabs(value) else os.path.join(base, value)
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            raise DescriptionError(f"{what}: {e}") from e
        self.inputs.append(os.path.abspath(path))
        return data


def encode_field(kind, value, what, ctx):
    if kind == "dword":
        return u32(value, what)
    if kind == "word":
        return u16(value, what)
    if kind == "font":
        return byte_array(logfont(value, what), what)
    if kind == "bytes":
        return byte_array(ctx.file_bytes(value, what), what)
    if kind == "text":
        return counted_text(value, what)
    raise DescriptionError(f"{what}: unknown field kind {kind!r}")


def generic_block(entries, what, ctx):
    """A block given as a list of typed values, for types this tool has no layout for (and for
    deliberately odd blocks in tests): [{dword = 1}, {word = 2}, {font = {...}}, {bytes = "f"},
    {text = "..."}, {hex = "raw bytes"}]."""
    out = bytearray()
    for i, entry in enumerate(entries):
        where = f"{what}[{i}]"
        if not isinstance(entry, dict) or len(entry) != 1:
            raise DescriptionError(f"{where}: each entry is a table with one key")
        (kind, value), = entry.items()
        if kind == "hex":
            out += parse_hex(value, where)
        else:
            out += encode_field(kind, value, where, ctx)
    return bytes(out)


def unit_block(type_name, block, what, ctx):
    if block is None:
        return b""
    if not isinstance(block, dict):
        raise DescriptionError(f"{what}: block must be a table")
    if "entries" in block:
        extra = set(block) - {"entries"}
        if extra:
            raise DescriptionError(f"{what}: 'entries' stands alone, also got {sorted(extra)}")
        return generic_block(block["entries"], what + ".entries", ctx)
    if type_name is None or UNIT_TYPES[type_name][3] is None:
        raise DescriptionError(f"{what}: no block layout for this type; use entries = [...]")
    _, _, highest, fields = UNIT_TYPES[type_name]
    version = block.get("version", highest)
    known = {name for name, _, _, _ in fields} | {"version"}
    unknown = set(block) - known
    if unknown:
        raise DescriptionError(f"{what}: unknown {type_name} fields {sorted(unknown)}")
    out = bytearray(u32(version, f"{what}.version"))
    for name, kind, default, since in fields:
        if since > version:
            if name in block:
                raise DescriptionError(f"{what}.{name}: not stored before version {since}")
            continue
        value = block.get(name, default)
        if value is REQUIRED:
            raise DescriptionError(f"{what}.{name}: required (no template default)")
        out += encode_field(kind, value, f"{what}.{name}", ctx)
    return bytes(out)


# ---------------------------------------------------------------------------------------------
# Items


def item_flags(value, what):
    if isinstance(value, int):
        return value
    if isinstance(value, list):
        flags = 0
        for name in value:
            if name not in ITEM_FLAG_BITS:
                raise DescriptionError(f"{what}: unknown flag {name!r}")
            flags |= ITEM_FLAG_BITS[name]
        return flags
    raise DescriptionError(f"{what}: flags are an integer or a list of names")


def resolve_type(item, what):
    """Returns (type id, type name or None)."""
    if "type_id" in item:
        if "type" in item:
            raise DescriptionError(f"{what}: give type or type_id, not both")
        return item["type_id"], None
    name = item.get("type")
    if name not in UNIT_TYPES:
        raise DescriptionError(f"{what}: unknown type {name!r}; known: {sorted(UNIT_TYPES)}")
    library, number, _, _ = UNIT_TYPES[name]
    return library * 65536 + number, name


class Procedures:
    def __init__(self, names):
        if not isinstance(names, list) or len(set(names)) != len(names):
            raise DescriptionError("procedures: a list of distinct names")
        for n in names:
            if not isinstance(n, str) or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", n):
                raise DescriptionError(f"procedures: {n!r} is not a valid symbol name")
        self.names = names

    def handler(self, binding, what):
        """Handler offset of a binding: {procedure = "OnX"} or {offset = n} (-1 = none)."""
        if "procedure" in binding:
            name = binding["procedure"]
            if name not in self.names:
                raise DescriptionError(f"{what}: procedure {name!r} is not in the procedures list")
            return self.names.index(name) * SLOT_SIZE
        if "offset" in binding:
            offset = binding["offset"]
            if not isinstance(offset, int) or isinstance(offset, bool):
                raise DescriptionError(f"{what}: offset must be an integer")
            in_table = offset >= 0 and offset % SLOT_SIZE == 0 and offset // SLOT_SIZE < len(self.names)
            if offset != NO_HANDLER and not in_table:
                raise DescriptionError(
                    f"{what}: offset {offset} names no entry slot (-1, or 8 * k for k below "
                    f"{len(self.names)})")
            return offset
        return NO_HANDLER


def resolve_ref(value, names, what):
    """An item reference: an integer id, or the name of an item of the same window."""
    if isinstance(value, int):
        return value
    if isinstance(value, str):
        if value not in names:
            raise DescriptionError(f"{what}: no item named {value!r}")
        return names[value]
    raise DescriptionError(f"{what}: expected an item id or name, got {value!r}")


UNIT_KEYS = {
    "kind", "id", "type", "type_id", "delegate", "name", "text2", "left", "top", "width", "height",
    "parent", "children", "mouse_pointer", "tag", "flags", "tab_order", "events", "block",
}
MENU_KEYS = {
    "kind", "id", "type_id", "delegate", "name", "text2", "value_1", "value_2", "menu_flags",
    "caption", "procedure", "offset",
}


def unit_record(item, names, procs, what, ctx):
    unknown = set(item) - UNIT_KEYS
    if unknown:
        raise DescriptionError(f"{what}: unknown keys {sorted(unknown)}")
    type_id, type_name = resolve_type(item, what)
    out = bytearray()
    out += u32(type_id, f"{what}.type")
    out += u32(resolve_ref(item.get("delegate", 0), names, f"{what}.delegate"), what)
    out += bytes(16)  # reserved
    out += zero_text(item.get("name", ""), f"{what}.name")
    out += zero_text(item.get("text2", ""), f"{what}.text2")
    out += bytes(4)  # live object, filled at run time
    for key in ("left", "top", "width", "height"):
        out += u32(item.get(key, 0), f"{what}.{key}")
    out += bytes(4)  # cursor handle, filled at run time
    out += u32(resolve_ref(item.get("parent", 0), names, f"{what}.parent"), what)
    children = item.get("children", [])
    out += u32(len(children), f"{what}.children")
    for i, child in enumerate(children):
        out += u32(resolve_ref(child, names, f"{what}.children[{i}]"), what)
    out += byte_array(parse_hex(item.get("mouse_pointer", "00000000"), f"{what}.mouse_pointer"),
                      what)
    out += zero_text(item.get("tag", ""), f"{what}.tag")
    out += bytes(4)  # reserved
    out += u32(item_flags(item.get("flags", 0), f"{what}.flags"), f"{what}.flags")
    out += u32(item.get("tab_order", 0), f"{what}.tab_order")
    events = item.get("events", [])
    out += u32(len(events), f"{what}.events")
    for i, binding in enumerate(events):
        where = f"{what}.events[{i}]"
        if not isinstance(binding, dict) or "event" not in binding:
            raise DescriptionError(f"{where}: a binding is {{event = n, procedure = \"OnX\"}}")
        out += u32(binding["event"], where)
        out += u32(procs.handler(binding, where), where)
    out += bytes(20)  # reserved
    out += unit_block(type_name, item.get("block"), f"{what}.block", ctx)
    return bytes(out)


def menu_record(item, names, procs, what):
    unknown = set(item) - MENU_KEYS
    if unknown:
        raise DescriptionError(f"{what}: unknown keys {sorted(unknown)}")
    out = bytearray()
    out += u32(item.get("type_id", MENU_ITEM_TYPE_ID), f"{what}.type_id")
    out += u32(resolve_ref(item.get("delegate", 0), names, f"{what}.delegate"), what)
    out += bytes(16)
    out += zero_text(item.get("name", ""), f"{what}.name")
    out += zero_text(item.get("text2", ""), f"{what}.text2")
    out += u32(item.get("value_1", 0), f"{what}.value_1")
    out += u32(item.get("value_2", 0), f"{what}.value_2")
    out += u32(item.get("menu_flags", 0), f"{what}.menu_flags")
    out += zero_text(item.get("caption", ""), f"{what}.caption")
    out += u32(procs.handler(item, what), f"{what}.handler")
    return bytes(out)


def is_window_item_id(value):
    return (value >> 16) == 0x0601


def is_unit_id(value):
    return (value >> 24) == 0x16 and (value & 0xFFFFFF) != 0


def is_menu_item_id(value):
    return (value >> 24) == 0x26 and (value & 0xFFFFFF) != 0


def check_item_ids(items, what):
    """The runtime finds a control's live-object slot by its id, so every id must be of its
    item's class and no two items may share one."""
    seen = {}
    for i, item in enumerate(items):
        value = item["id"]
        where = f"{what}[{i}]"
        if not isinstance(value, int) or isinstance(value, bool) or not 0 <= value <= 0xFFFFFFFF:
            raise DescriptionError(f"{where}: id must be a 32-bit integer")
        kind = item.get("kind", "unit")
        if i == 0:
            if kind != "unit" or not is_window_item_id(value):
                raise DescriptionError(f"{where}: item 0 is the window item, id 0x0601xxxx "
                                       f"(got {value:#010x})")
        elif kind == "menu" and not is_menu_item_id(value):
            raise DescriptionError(f"{where}: a menu item's id is 0x26xxxxxx with non-zero low "
                                   f"24 bits (got {value:#010x})")
        elif kind != "menu" and not is_unit_id(value):
            raise DescriptionError(f"{where}: a unit's id is 0x16xxxxxx with non-zero low "
                                   f"24 bits (got {value:#010x})")
        if value in seen:
            raise DescriptionError(f"{where}: id {value:#010x} is already item {seen[value]}'s")
        seen[value] = i


def unit_table(items, procs, what, ctx):
    names = {}
    for i, item in enumerate(items):
        if "id" not in item:
            raise DescriptionError(f"{what}[{i}]: id missing")
    check_item_ids(items, what)
    for i, item in enumerate(items):
        if item.get("name"):
            names.setdefault(item["name"], item["id"])
    records = []
    for i, item in enumerate(items):
        where = f"{what}[{i}] ({item.get('name') or hex(item['id'])})"
        if item.get("kind", "unit") == "menu":
            records.append(menu_record(item, names, procs, where))
        elif item.get("kind", "unit") == "unit":
            records.append(unit_record(item, names, procs, where, ctx))
        else:
            raise DescriptionError(f"{where}: kind is 'unit' or 'menu'")
    count = len(items)
    ids = b"".join(u32(item["id"], f"{what}.id") for item in items)
    offsets, body, offset = bytearray(), bytearray(), 0
    for record in records:
        offsets += struct.pack("<I", offset)
        body += struct.pack("<I", len(record)) + record
        offset += 4 + len(record)
    return count, ids + bytes(offsets) + bytes(body)


def window_record(window, procs, what, ctx):
    items = window.get("items", [])
    count, table = unit_table(items, procs, f"{what}.items", ctx)
    out = bytearray()
    out += u32(window.get("reserved", 0), f"{what}.reserved")
    out += u32(window.get("flags", 0), f"{what}.flags")
    out += counted_text(window.get("text1", ""), f"{what}.text1")
    out += counted_text(window.get("text2", ""), f"{what}.text2")
    out += u32(count, f"{what}.item count")
    out += byte_array(table, f"{what}.unit table")
    return bytes(out)


def build_segment(description, ctx):
    procs = Procedures(description.get("procedures", []))
    windows = description.get("windows", [])
    index = b"".join(u32(w["id"], "window id") for w in windows) + bytes(4 * len(windows))
    out = bytearray(byte_array(index, "window index"))
    for i, window in enumerate(windows):
        out += window_record(window, procs, f"windows[{i}] ({window['id']:#x})", ctx)
    return bytes(out), procs


def entries_source(procs, description_name):
    lines = [
        f"/* Event procedure entry table generated from {description_name}; do not edit.",
        "   Handler offsets in the template are relative to nx_event_entries: slot k (8 bytes)",
        "   jumps to procedure k, so offset 8 * k reaches it. */",
        "  .text",
        "  .balign 16",
        "  .globl nx_event_entries",
        "#if defined(__i386__)",
        "  .globl _nx_event_entries  /* the C name of the table on i686 */",
        "_nx_event_entries:",
        "#endif",
        "nx_event_entries:",
    ]
    for name in procs.names:
        lines += [f"  jmp nx_{name}", "  .balign 8"]
    lines += [
        "/* The number of slots: a handler offset must be 8 * k for k below it. */",
        "#if defined(_WIN32)",
        '  .section .rdata,"dr"',
        "#else",
        "  .section .rodata",
        "#endif",
        "  .balign 4",
        "  .globl nx_event_entry_count",
        "#if defined(__i386__)",
        "  .globl _nx_event_entry_count",
        "_nx_event_entry_count:",
        "#endif",
        "nx_event_entry_count:",
        f"  .long {len(procs.names)}",
    ]
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------
# Agreement with the runtime's field tables


def layout_default(kind, default):
    """A layout default as the runtime's table dump writes it."""
    if default is REQUIRED:
        return "required"
    if kind == "dword":
        return str(default & 0xFFFFFFFF)
    if kind == "word":
        return str(default & 0xFFFF)
    if kind == "text":
        return "text:" + default.encode(ENCODING).hex()
    return "empty" if default == "" else repr(default)


def dumped_default(kind, default):
    if kind in ("dword", "word") and default != "required":
        return str(int(default) & (0xFFFFFFFF if kind == "dword" else 0xFFFF))
    return default


def read_field_dump(lines):
    """{type name: (highest version, [(name, kind, default, since)])} from the dump program."""
    tables, current = {}, None
    for number, line in enumerate(lines, 1):
        parts = line.split()
        if not parts:
            continue
        if parts[0] == "type" and len(parts) == 3:
            current = parts[1]
            if current in tables:
                raise DescriptionError(f"field dump line {number}: type {current} printed twice")
            tables[current] = (int(parts[2]), [])
        elif parts[0] == "field" and len(parts) == 5 and current is not None:
            name, kind, since, default = parts[1:]
            tables[current][1].append((name, kind, dumped_default(kind, default), int(since)))
        else:
            raise DescriptionError(f"field dump line {number}: cannot read {line!r}")
    return tables


def field_differences(tables):
    """Every difference between the runtime's field tables and UNIT_TYPES, as sentences."""
    layouts = {name: (highest, [(n, k, layout_default(k, d), v) for n, k, d, v in fields])
               for name, (_, _, highest, fields) in UNIT_TYPES.items() if fields is not None}
    out = []
    for name in sorted(set(layouts) | set(tables)):
        if name not in tables:
            out.append(f"{name}: make_template.py has a layout, the runtime no field table")
            continue
        if name not in layouts:
            out.append(f"{name}: the runtime has a field table, make_template.py no layout")
            continue
        (ours, our_fields), (theirs, their_fields) = layouts[name], tables[name]
        if ours != theirs:
            out.append(f"{name}: highest version {ours} here, {theirs} in the runtime")
        for i in range(max(len(our_fields), len(their_fields))):
            mine = our_fields[i] if i < len(our_fields) else None
            runtime = their_fields[i] if i < len(their_fields) else None
            if mine != runtime:
                out.append(f"{name} field {i}: (name, encoding, default, since) {mine} here, "
                           f"{runtime} in the runtime")
    return out


def check_fields(argv):
    parser = argparse.ArgumentParser(description="compare block layouts with the runtime's")
    parser.add_argument("--check-fields", required=True, metavar="DUMP")
    args = parser.parse_args(argv)
    try:
        with open(args.check_fields, encoding="ascii") as f:
            differences = field_differences(read_field_dump(f.read().splitlines()))
    except (OSError, UnicodeDecodeError, ValueError, DescriptionError) as e:
        print(f"{args.check_fields}: {e}", file=sys.stderr)
        return 1
    for line in differences:
        print(line, file=sys.stderr)
    checked = sorted(name for name, (_, _, _, fields) in UNIT_TYPES.items() if fields is not None)
    print(f"field tables: {len(differences)} differences; checked: {checked}")
    return 1 if differences else 0


def main(argv):
    if "--check-fields" in argv:
        return check_fields(argv)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("description")
    parser.add_argument("-o", "--output", required=True, help="template segment to write")
    parser.add_argument("--entries", help="assembler file of the event entry table to write")
    parser.add_argument("--pictures-dir", help="folder that picture paths are relative to")
    parser.add_argument("--depfile", help="make-style dependency file to write")
    args = parser.parse_args(argv)

    ctx = Context(os.path.dirname(os.path.abspath(args.description)), args.pictures_dir)
    try:
        with open(args.description, "rb") as f:
            description = tomllib.load(f)
        segment, procs = build_segment(description, ctx)
    except (DescriptionError, tomllib.TOMLDecodeError, KeyError) as e:
        print(f"{args.description}: {e}", file=sys.stderr)
        return 1

    with open(args.output, "wb") as f:
        f.write(segment)
    if args.entries:
        with open(args.entries, "w", encoding="ascii") as f:
            f.write(entries_source(procs, os.path.basename(args.description)))
    if args.depfile:
        deps = [os.path.abspath(args.description)] + ctx.inputs
        with open(args.depfile, "w", encoding="utf-8") as f:
            f.write(args.output.replace(" ", "\\ ") + ": " +
                    " ".join(d.replace(" ", "\\ ") for d in deps) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
