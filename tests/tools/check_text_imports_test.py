#!/usr/bin/env python3
"""The import check refuses ANSI text functions and the let-through names outside their place.

    check_text_imports_test.py <check script> <objdump> <import libs> <fixture program>
"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK, OBJDUMP, IMPORT_LIBS, FIXTURE = sys.argv[1:5]


def run_check(*args):
    result = subprocess.run([sys.executable, CHECK, "--objdump", OBJDUMP, "--import-libs", IMPORT_LIBS]
                            + list(args), capture_output=True, text=True)
    return result.returncode, result.stdout


class TextImportCheck(unittest.TestCase):
    def test_a_program_calling_ansi_text_functions_is_refused_with_their_names(self):
        code, out = run_check(FIXTURE)
        self.assertEqual(code, 1, out)
        self.assertIn("imports MessageBoxA from user32.dll", out)
        self.assertIn("imports GetModuleFileNameA from kernel32.dll", out)
        # the toolchain's start-up import is let through, not reported
        self.assertNotIn("imports GetStartupInfoA", out)

    def test_a_folder_without_programs_is_a_fault_not_a_pass(self):
        with tempfile.TemporaryDirectory() as empty:
            code, out = run_check(empty)
        self.assertEqual(code, 1, out)
        self.assertIn("no program to check", out)

    def test_let_through_names_called_from_our_own_sources_are_refused(self):
        cases = [  # (file, text, expected fault)
            ("runtime/core/loader.cpp", "LoadLibraryA(name);",
             "runtime/core/loader.cpp calls LoadLibraryA, which only the toolchain's code may import"),
            ("installer/box.cpp", "CallWindowProcA(p, w, m, a, b);",
             "installer/box.cpp calls CallWindowProcA outside the restyling's control chain"),
        ]
        for path, text, fault in cases:
            with self.subTest(path=path), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, os.path.dirname(path)))
                with open(os.path.join(root, path), "w") as f:
                    f.write(text + "\n")
                restyle = os.path.join(root, "runtime", "libs", "restyle")
                os.makedirs(restyle, exist_ok=True)
                with open(os.path.join(restyle, "control_look.cpp"), "w") as f:
                    f.write("CallWindowProcA(previous, window, msg, wp, lp);\n")
                code, out = run_check("--sources", root, FIXTURE)
                self.assertIn(fault, out)
                self.assertNotIn("control_look.cpp calls", out)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
