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


if __name__ == "__main__":
    unittest.main()
