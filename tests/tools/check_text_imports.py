#!/usr/bin/env python3
"""Fails when a shipped program imports an ANSI text function.

Every text a shipped program hands to Windows or takes from it must cross in UTF-16 (the "W"
functions): an "A" function reads its bytes in the system's ANSI code page, which is 936 only on
a Simplified-Chinese Windows with default settings. An import counts as an ANSI text function
when its name ends in "A" and the same system library also exports the name ending in "W"
instead (the library's import library, from the MinGW-w64 headers, lists what it exports).

    check_text_imports.py --objdump <objdump> --import-libs <dir> <program or folder>...

A folder stands for the .exe and .dll files in it. Two kinds of import are let through, each
named below with its reason:
  - the toolchain's own run-time code (the C run-time's start-up, libgcc, libstdc++, the thread
    library), which passes Windows only fixed ASCII names or no name at all; a second check
    makes sure none of these names is called from our own sources;
  - the procedure chain of a control made with the ANSI window functions, which the restyling
    joins in that control's own character set so that no text of it crosses a code page.
"""
import argparse
import os
import re
import subprocess
import sys

# function: why it is let through
TOOLCHAIN_IMPORTS = {
    "GetStartupInfoA": "the C run-time's start-up (crt2.o) reads the start-up flags, no text",
    "GetModuleHandleA": "libgcc and the thread library look up their own helper module by a fixed ASCII name",
    "LoadLibraryA": "libgcc's frame registration and the delay-load helper load modules by fixed ASCII names",
    "CreateEventA": "the thread library's unnamed events",
    "CreateSemaphoreA": "the thread library's unnamed semaphores",
    "OutputDebugStringA": "the thread library's ASCII debugging messages",
    "FormatMessageA": "libstdc++'s std::system_category().message(), which no code of ours shows",
}
CONTROL_CHAIN_IMPORTS = {
    "CallWindowProcA": "an ANSI control's previous procedure is called in its own character set",
    "DefWindowProcA": "an ANSI control's default handling, in its own character set",
    "GetWindowLongA": "an ANSI control's procedure read in its own character set (32-bit name)",
    "SetWindowLongA": "an ANSI control's procedure replaced in its own character set (32-bit name)",
    "GetWindowLongPtrA": "an ANSI control's procedure read in its own character set",
    "SetWindowLongPtrA": "an ANSI control's procedure replaced in its own character set",
}
# Our sources, which may name only the control-chain functions, and only in this file.
CONTROL_CHAIN_SOURCE = os.path.join("runtime", "libs", "restyle", "control_look.cpp")
SOURCE_DIRS = ("runtime", "installer", "payload")


def imports_of(objdump, path):
    """(library, function) pairs the program imports by name."""
    text = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    pairs, library = [], None
    for line in text.splitlines():
        m = re.match(r"\s*DLL Name: (\S+)", line)
        if m:
            library = m.group(1).lower()
            continue
        # "\t<hint-rva>\t <hint>  <name>" rows of an import table
        m = re.match(r"\t[0-9a-f]+\t\s*\d+\s+(\w+)$", line)
        if m and library:
            pairs.append((library, m.group(1)))
    return pairs


def exports_of(import_libs, library, cache):
    """The function names the system library's import library lists."""
    key = library.lower()
    if key not in cache:
        stem = os.path.splitext(key)[0]
        archive = os.path.join(import_libs, "lib%s.a" % stem)
        names = set()
        if os.path.exists(archive):
            nm = subprocess.run(["nm", "-P", archive], capture_output=True, text=True).stdout
            for line in nm.splitlines():
                m = re.match(r"__imp__?(\w+?)(@\d+)? ", line)
                if m:
                    names.add(m.group(1))
        cache[key] = names
    return cache[key]


def programs(paths):
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                if name.lower().endswith((".exe", ".dll")):
                    yield os.path.join(path, name)
        else:
            yield path


def ansi_text_imports(objdump, import_libs, path, cache):
    found = []
    for library, function in imports_of(objdump, path):
        if not function.endswith("A"):
            continue
        if function[:-1] + "W" in exports_of(import_libs, library, cache):
            found.append((library, function))
    return found


def our_sources_calling(root, names):
    """(file, name) for every source of ours that names one of these functions."""
    hits = []
    pattern = re.compile(r"\b(%s)\b" % "|".join(sorted(names)))
    for top in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith((".cpp", ".h", ".c")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for m in pattern.finditer(f.read()):
                        hits.append((os.path.relpath(path, root), m.group(1)))
    return hits


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--import-libs", required=True)
    parser.add_argument("--sources", help="the source root, to check who calls the let-through names")
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()

    allowed = dict(TOOLCHAIN_IMPORTS, **CONTROL_CHAIN_IMPORTS)
    cache, failures, checked, let_through = {}, [], 0, set()
    for path in programs(args.paths):
        checked += 1
        for library, function in ansi_text_imports(args.objdump, args.import_libs, path, cache):
            if function in allowed:
                let_through.add(function)
            else:
                failures.append("%s imports %s from %s" % (os.path.basename(path), function, library))
    if checked == 0:
        failures.append("no program to check in %s" % " ".join(args.paths))

    if args.sources:
        for path, name in our_sources_calling(args.sources, TOOLCHAIN_IMPORTS):
            failures.append("%s calls %s, which only the toolchain's code may import" % (path, name))
        for path, name in our_sources_calling(args.sources, CONTROL_CHAIN_IMPORTS):
            if path != CONTROL_CHAIN_SOURCE:
                failures.append("%s calls %s outside the restyling's control chain" % (path, name))

    for function in sorted(let_through):
        print("let through: %s (%s)" % (function, allowed[function]))
    for line in failures:
        print("ANSI text import: " + line if " imports " in line else line)
    print("%d programs checked, %d faults" % (checked, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
