#!/usr/bin/env python3
"""Writes the characters the game can show, one text file for the font subsetter:
every character of the text table and its capital (some titles are shown in upper case),
printable ASCII, and a few symbols drawn in code."""
import sys

EXTRA = "\u00d7\u00b7\u2026\u2605"  # multiplication sign, middle dot, ellipsis, star


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: font_chars.py TEXT_TABLE OUT_TXT\n")
        return 2
    table, out = sys.argv[1], sys.argv[2]
    with open(table, encoding="utf-8-sig") as f:
        chars = set(f.read())
    # A title shown in upper case needs the capitals of letters the table has only in small.
    chars.update(c.upper() for c in list(chars) if len(c.upper()) == 1)
    chars.update(chr(c) for c in range(0x20, 0x7F))
    chars.update(EXTRA)
    # Line ends and other controls are not drawn.
    chars = {c for c in chars if c.isprintable() or c == " "}
    with open(out, "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
