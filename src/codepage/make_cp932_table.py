#!/usr/bin/env python3
"""Writes cp932_table.inc, the table of code page 932's byte pairs that cp932.cpp reads, to
standard output:
    python3 src/codepage/make_cp932_table.py > src/codepage/cp932_table.inc

The characters of the byte pairs are Python's own "cp932" codec (Microsoft's table). The single
bytes and the place a character with two (NEC's and IBM's) is written in are cp932.cpp's, as
Windows has them: Python reads the bytes 0xA0 and 0xFD to 0xFF as private use characters, which
Windows's table (as the Windows build meets it under Wine) does not, and its encoder chooses
another place for a few characters (纊, ⅰ, ￤) and writes a few similar characters (the cent
sign as ￠'s bytes, say), which Windows does not."""

import sys

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))


def pair_character(lead, trail):
    try:
        text = bytes([lead, trail]).decode("cp932")
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


def main():
    pairs = {(lead, trail): pair_character(lead, trail) for lead in LEADS for trail in TRAILS}
    out = sys.stdout
    out.write("// Code page 932's byte pairs, made by make_cp932_table.py; not to be edited by hand.\n")
    out.write(f"// {sum(c is not None for c in pairs.values())} byte pairs are characters.\n\n")
    out.write("// The character of each byte pair, by lead byte (0x81 to 0x9F, 0xE0 to 0xFC) and\n")
    out.write("// trail byte (0x40 to 0x7E, 0x80 to 0xFC); 0 where the pair is none.\n")
    out.write(f"constexpr char16_t kPairCharacters[{len(LEADS)}][{len(TRAILS)}] = {{\n")
    for lead in LEADS:
        row = [pairs[(lead, trail)] or 0 for trail in TRAILS]
        out.write(f"    // 0x{lead:02X}\n    {{\n")
        for start in range(0, len(row), 12):
            out.write("        " + ", ".join(f"0x{c:04X}" for c in row[start:start + 12]) + ",\n")
        out.write("    },\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
