#!/usr/bin/python3
# What a screen reader finds of Revororer♪: walks the accessibility tree (AT-SPI) of the running
# program and checks that its controls carry their Japanese names.
# usage: screen_reader_names.py [--drawing NAME FIRST-LINE LINES] [ROLE=NAME ...]
#   Without ROLE=NAME arguments, the main window's controls below; with them, those (role, name)
#   pairs instead (a dialog's buttons, say). A NAME ending in * stands for every name that begins
#   so. With --drawing, the drawing, an image, must also be there under NAME with a description
#   of LINES lines whose first line begins with FIRST-LINE; it is printed.
# Exit code 0 when every name is there, 1 when one is missing (the tree is printed),
# 77 when the AT-SPI bindings are missing (Debian: python3-gi, gir1.2-atspi-2.0).
import sys

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError) as e:
    print(f"no AT-SPI bindings: {e}")
    sys.exit(77)

# (role, name) pairs the program's tree must hold.
EXPECTED = [
    ("application", "Revororer♪"),
    ("push button", "記録 0（今日の星回り）を選ぶ"),
    ("push button", "記録 3 を選ぶ"),
    ("text", "記録 3 の分類"),
    ("text", "記録 3 の年"),
    ("text", "記録 6 の分"),
    ("push button", "相性診断"),
    ("text", "相性診断の1人目"),
    ("text", "相性診断の2人目"),
    ("push button", "htm文書出力"),
]


def walk(node, depth, found):
    if node is None or depth > 12:
        return
    try:
        found.append((node.get_role_name(), node.get_name(), node.get_description() or ""))
        for i in range(node.get_child_count()):
            walk(node.get_child_at_index(i), depth + 1, found)
    except Exception:  # a node that went away while it was read
        pass


def has(found, role, name):
    if name.endswith("*"):
        return any(r == role and (n or "").startswith(name[:-1]) for r, n in found)
    return (role, name) in found


def main():
    args = sys.argv[1:]
    drawing = None
    if args[:1] == ["--drawing"]:
        drawing, args = args[1:4], args[4:]
    expected = [tuple(arg.split("=", 1)) for arg in args] or EXPECTED
    desktop = Atspi.get_desktop(0)
    found = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "Revororer♪":
            walk(app, 0, found)
    named = [(role, name) for role, name, _ in found]
    missing = [e for e in expected if not has(named, *e)]
    if missing:
        print("missing:", missing)
        print("found:", named)
        return 1
    print(f"{len(found)} accessible objects, every expected name among them")
    if drawing:
        name, first_line, lines = drawing[0], drawing[1], int(drawing[2])
        drawings = [d for role, n, d in found if role == "image" and n == name]
        if not drawings:
            print(f"no image named {name}; found:", named)
            return 1
        told = drawings[0].split("\n")
        if not told[0].startswith(first_line) or len(told) != lines:
            print(f"the drawing {name} says:\n{drawings[0]}")
            print(f"expected {lines} lines, the first one beginning with {first_line}")
            return 1
        print(f"the drawing, an image named {name}, says:\n{drawings[0]}")
    return 0


sys.exit(main())
