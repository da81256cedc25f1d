#!/usr/bin/env python3
"""Writes cp932_table.inc, the tables of code page 932 that cp932.cpp reads, to standard output:
    python3 src/codepage/make_cp932_table.py > src/codepage/cp932_table.inc

The characters of the bytes are Python's own "cp932" codec (Microsoft's table), with two
differences that make it Windows's MultiByteToWideChar as the Windows build meets it: the bytes
0xA0, 0xFD, 0xFE and 0xFF are no character (Python reads them as the private use characters
U+F8F0 to U+F8F3), and 0x80 is U+0080.

A character with more than one place is written as Windows's WideCharToMultiByte writes it:
JIS X 0208's place first, then NEC's row 13, then the IBM extensions, then NEC's selection of the
IBM extensions (rows 89 to 92). Python's encoder chooses otherwise for a few of them (纊, ⅰ, ￤).
A character is written only when its bytes read back as it: Python also writes a few similar
characters (the cent sign as ￠'s bytes, say), which Windows does not."""

import sys

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))
HALFWIDTH = range(0xA1, 0xE0)


def pair_character(lead, trail):
    try:
        text = bytes([lead, trail]).decode("cp932")
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


def rank(code):
    """The order in which the places of one character are chosen (lower first)."""
    lead = code >> 8
    if lead == 0x87:
        return 1  # NEC row 13
    if 0xFA <= lead <= 0xFC:
        return 2  # IBM extensions
    if 0xED <= lead <= 0xEE:
        return 3  # NEC-selected IBM extensions
    return 0  # JIS X 0208, the user-defined area, the single bytes


def main():
    pairs = {(lead, trail): pair_character(lead, trail) for lead in LEADS for trail in TRAILS}
    places = {}  # code point: its codes (one byte, or lead << 8 | trail)
    places.setdefault(0x80, []).append(0x80)
    for byte in HALFWIDTH:
        places.setdefault(ord(bytes([byte]).decode("cp932")), []).append(byte)
    for (lead, trail), code_point in pairs.items():
        if code_point is not None:
            places.setdefault(code_point, []).append(lead << 8 | trail)

    out = sys.stdout
    out.write("// Code page 932's tables, made by make_cp932_table.py; not to be edited by hand.\n")
    out.write(f"// {len(places)} characters; {sum(c is not None for c in pairs.values())} "
              "byte pairs have one.\n\n")
    out.write("// The character of each byte pair, by lead byte (0x81 to 0x9F, 0xE0 to 0xFC) and\n")
    out.write("// trail byte (0x40 to 0x7E, 0x80 to 0xFC); 0 where the pair is none.\n")
    out.write(f"constexpr char16_t kPairCharacters[{len(LEADS)}][{len(TRAILS)}] = {{\n")
    for lead in LEADS:
        row = [pairs[(lead, trail)] or 0 for trail in TRAILS]
        out.write(f"    // 0x{lead:02X}\n    {{\n")
        for start in range(0, len(row), 12):
            out.write("        " + ", ".join(f"0x{c:04X}" for c in row[start:start + 12]) + ",\n")
        out.write("    },\n")
    out.write("};\n\n")
    out.write("// Every character above U+007F that code page 932 holds, by code point, with its\n")
    out.write("// bytes (one byte, or the lead byte times 256 plus the trail byte).\n")
    out.write(f"constexpr EncodedCharacter kEncodedCharacters[{len(places)}] = {{\n")
    items = sorted((cp, min(codes, key=lambda c: (rank(c), c))) for cp, codes in places.items())
    for start in range(0, len(items), 6):
        out.write("    " + " ".join(f"{{0x{cp:04X}, 0x{code:04X}}}," for cp, code in
                                    items[start:start + 6]) + "\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
