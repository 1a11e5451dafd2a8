#!/usr/bin/env python3
"""The template generator refuses what the runtime would refuse: item ids of the wrong class or
repeated, and handler offsets that name no slot of the entry table it writes."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import make_template  # noqa: E402

HEAD = 'procedures = ["OnA", "OnB"]\n[[windows]]\nid = 0x52010001\n'


def item(item_id, extra=""):
    return f"[[windows.items]]\nid = {item_id}\n{extra}\n"


WINDOW = item("0x06010000", 'type = "window"')
UNIT = 'type = "timer"'
MENU = 'kind = "menu"'


class MakeTemplateTest(unittest.TestCase):
    def run_tool(self, description):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "w.toml")
            with open(path, "w", encoding="utf-8") as f:
                f.write(description)
            out = os.path.join(folder, "w.bin")
            entries = os.path.join(folder, "w.S")
            with open(os.devnull, "w") as quiet:
                saved, sys.stderr = sys.stderr, quiet
                try:
                    code = make_template.main([path, "-o", out, "--entries", entries])
                finally:
                    sys.stderr = saved
            text = open(entries).read() if code == 0 else ""
            return code, text

    def test_item_ids_of_the_wrong_class_or_repeated_are_refused(self):
        cases = [
            ("window item without its class", item("0x16010009", 'type = "window"')),
            ("unit id of no class", WINDOW + item("0x36010001", UNIT)),
            ("unit id with its low 24 bits zero", WINDOW + item("0x16000000", UNIT)),
            ("unit id equal to the window item's", WINDOW + item("0x06010000", UNIT)),
            ("unit with a menu item's id", WINDOW + item("0x26010001", UNIT)),
            ("menu item with a unit's id", WINDOW + item("0x16010001", MENU)),
            ("menu item id with its low 24 bits zero", WINDOW + item("0x26000000", MENU)),
            ("two units with one id",
             WINDOW + item("0x16010001", UNIT) + item("0x16010001", UNIT)),
            ("two menu items with one id",
             WINDOW + item("0x26010001", MENU) + item("0x26010001", MENU)),
        ]
        for what, items in cases:
            with self.subTest(what):
                self.assertEqual(self.run_tool(HEAD + items)[0], 1)
        code, _ = self.run_tool(HEAD + item("0x06010005", 'type = "window"') +
                                item("0x26010001", MENU) + item("0x16010001", UNIT))
        self.assertEqual(code, 0)

    def test_offsets_that_name_no_entry_are_refused(self):
        def binding(offset):
            return HEAD + item("0x06010000",
                               f'type = "window"\nevents = [{{ event = 0, offset = {offset} }}]')
        for offset in (4, 16, 9, -2, 0x1000):
            with self.subTest(offset=offset):
                self.assertEqual(self.run_tool(binding(offset))[0], 1)
        for offset in (-1, 0, 8):
            with self.subTest(offset=offset):
                self.assertEqual(self.run_tool(binding(offset))[0], 0)

    def test_the_entry_table_tells_its_slot_count(self):
        code, entries = self.run_tool(HEAD + WINDOW)
        self.assertEqual(code, 0)
        self.assertIn("nx_event_entry_count:\n  .long 2\n", entries)


def dump_of_layouts(layouts):
    """The field dump the runtime would print if its tables were exactly these layouts."""
    lines = []
    for name, (_, _, highest, fields) in layouts.items():
        if fields is None:
            continue
        lines.append(f"type {name} {highest}")
        for field, kind, default, since in fields:
            lines.append(f"field {field} {kind} {since} "
                         f"{make_template.layout_default(kind, default)}")
    return lines


class FieldCheckTest(unittest.TestCase):
    """--check-fields finds every kind of difference between the layouts and a table dump."""

    def differences(self, lines):
        return make_template.field_differences(make_template.read_field_dump(lines))

    def test_a_dump_of_the_same_layouts_agrees(self):
        self.assertEqual(self.differences(dump_of_layouts(make_template.UNIT_TYPES)), [])

    def test_each_kind_of_difference_is_reported(self):
        agreeing = dump_of_layouts(make_template.UNIT_TYPES)
        check = agreeing.index("type check_box 2")
        caption = next(i for i, line in enumerate(agreeing)
                       if line.startswith("field caption text 0 text:") and i > check)
        cases = [
            ("a default", check + 1, "field push_like dword 0 1"),
            ("an encoding", check + 1, "field push_like word 0 0"),
            ("a name", check + 1, "field pushlike dword 0 0"),
            ("a since version", check + 1, "field push_like dword 1 0"),
            ("a text default", caption, "field caption text 0 text:41"),
            ("the highest version", check, "type check_box 3"),
        ]
        for what, index, line in cases:
            with self.subTest(what):
                changed = list(agreeing)
                changed[index] = line
                found = self.differences(changed)
                self.assertEqual(len(found), 1, found)
                self.assertIn("check_box", found[0])
        with self.subTest("a field left out"):
            changed = agreeing[:check + 1] + agreeing[check + 2:]
            self.assertTrue(self.differences(changed))

    def test_a_type_missing_on_either_side_is_a_difference(self):
        agreeing = dump_of_layouts(make_template.UNIT_TYPES)
        start = agreeing.index("type timer 1")
        without_timer = agreeing[:start] + agreeing[start + 2:]
        self.assertEqual(len(self.differences(without_timer)), 1)
        self.assertEqual(len(self.differences(agreeing + ["type gauge 1"])), 1)

    def test_a_type_printed_twice_is_refused(self):
        agreeing = dump_of_layouts(make_template.UNIT_TYPES)
        start = agreeing.index("type timer 1")
        with self.assertRaises(make_template.DescriptionError):
            self.differences(agreeing + agreeing[start:start + 2])


if __name__ == "__main__":
    unittest.main()
