#!/usr/bin/env python3
"""Fails when a folder includes from one its row in allowed_includes.txt does not name.

usage: check_includes.py SOURCE_ROOT [TABLE]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')
SOURCES = {".h", ".cpp", ".in"}


def read_table(path):
    table = {}
    for line in path.read_text().splitlines():
        line = line.split("#", 1)[0].split()
        if line:
            table[line[0]] = set(line[1:])
    return table


def folder_of(path, folders):
    """The longest listed folder that holds the file, or None."""
    best = None
    for folder in folders:
        if path.parts[: len(pathlib.PurePath(folder).parts)] == pathlib.PurePath(folder).parts:
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main():
    root = pathlib.Path(sys.argv[1])
    table_path = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else root / "tests/layers/allowed_includes.txt"
    table = read_table(table_path)
    wrong = []
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if path.suffix not in SOURCES or relative.parts[0] in {"build", ".git"} or not path.is_file():
            continue
        folder = folder_of(relative, table)
        for number, text in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            if folder is None or match.group(1) not in table[folder]:
                wrong.append(f"{relative}:{number}: {folder or relative.parts[0]} may not include {match.group(1)}/")
    for line in wrong:
        print(line)
    print(f"{len(wrong)} wrong-way includes")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
