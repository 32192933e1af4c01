#!/usr/bin/env python3
"""Fails when a layer's source file puts a declaration outside the layer's own namespace.

Each file of a layer opens vornel::NAMESPACE (the table below) before its first declaration and
closes it at its end. Before it may stand only forward declarations: of Qt's or SQLite's classes,
or of another layer's, inside that layer's namespace. After it only a program's main().

usage: check_namespaces.py SOURCE_ROOT
"""
import pathlib
import re
import sys

NAMESPACES = {
    "protocol": "protocol",
    "registry": "registry",
    "provisioning": "provisioning",
    "net": "net",
    "link": "link",
    "journal": "journal",
    "l10n": "l10n",
    "res": "res",
    "controls": "controls",
    "ui": "ui",
    "tools/cli": "cli",
    "tools/printer-sim": "sim",
}
SOURCES = (".h", ".cpp", ".h.in", ".cpp.in")
CODE = re.compile(r"^(?!\s*$)(?!\s*//)(?!\s*#)")
FOREIGN_CLASS = re.compile(r"^(class|struct) (Q\w+|sqlite3\w*);$")
OTHER_LAYER = re.compile(r"^namespace vornel::(\w+) \{$")
FORWARD = re.compile(r"^(class|struct) \w+;$")
CLOSE = re.compile(r"^\}(  // namespace vornel::\w+)?$")


def problems_of(path, namespace):
    lines = [line.rstrip() for line in path.read_text(errors="replace").splitlines()]
    code = [(number, line) for number, line in enumerate(lines, 1) if CODE.match(line)]
    if not code:
        return []  # macros only
    opening = f"namespace vornel::{namespace} {{"
    closing = f"}}  // namespace vornel::{namespace}"
    if path.name == "namespace.h":
        return [] if any(line.startswith(f"namespace vornel::{namespace} {{") for _, line in code) else [
            f"{path}: does not declare vornel::{namespace}"]
    found = []
    i = 0
    while i < len(code) and code[i][1] != opening:
        number, line = code[i]
        other = OTHER_LAYER.match(line)
        if FOREIGN_CLASS.match(line):
            i += 1
        elif other and other.group(1) != namespace:
            i += 1
            while i < len(code) and FORWARD.match(code[i][1]):
                i += 1
            if i < len(code) and CLOSE.match(code[i][1]):
                i += 1
            else:
                found.append(f"{path}:{number}: only forward declarations may stand in another layer's namespace")
        else:
            found.append(f"{path}:{number}: outside vornel::{namespace}: {line.strip()}")
            i += 1
    if i == len(code):
        return found + [f"{path}: never opens vornel::{namespace}"]
    rest = [line for _, line in code[i:]]
    if closing not in rest:
        return found + [f"{path}: does not close vornel::{namespace}"]
    after = code[i + rest.index(closing) + 1:]
    if after and not (path.name == "main.cpp" and after[0][1].startswith("int main(")):
        found.append(f"{path}:{after[0][0]}: after vornel::{namespace}: {after[0][1].strip()}")
    return found


def main():
    root = pathlib.Path(sys.argv[1])
    found = []
    for folder, namespace in NAMESPACES.items():
        for path in sorted((root / folder).rglob("*")):
            if path.is_file() and path.name.endswith(SOURCES):
                found += problems_of(path, namespace)
    for line in found:
        print(line.replace(str(root) + "/", ""))
    print(f"{len(found)} declarations outside their layer's namespace")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
