#!/usr/bin/env python3
"""The game's folders depend one way: each may include only the folders before it in
ORDER (and the engine). Reads every #include "folder/..." under the game folder and
fails, naming the file and the include, on one the order does not allow. With
--readme, also checks that the README's layout table states the same order.

    check_game_includes.py GAME_DIR [--readme README.md]
"""
import argparse
import pathlib
import re
import sys

# Lowest first. Keep in step with the table in the README's layout section.
ORDER = ["util", "core", "record", "assets", "services", "daily", "board", "board_model",
         "flow", "ui", "shell", "harness", "app"]
OUTSIDE = {"engine"}  # below every game folder
SOURCES = {".h", ".cpp", ".in"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"')


def allowed(folder):
    return set(ORDER[:ORDER.index(folder)]) | {folder} | OUTSIDE


def check_sources(game_dir):
    faults = []
    for path in sorted(game_dir.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        rel = path.relative_to(game_dir)
        if len(rel.parts) < 2:
            continue  # the folder's own CMake and top-level files hold no sources
        folder = rel.parts[0]
        if folder not in ORDER:
            faults.append(f"{rel}: the folder {folder}/ has no place in the order")
            continue
        may = allowed(folder)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if m and m.group(1) not in may:
                include = line.strip()
                faults.append(f"{rel}:{number}: {folder}/ may not include {m.group(1)}/ "
                              f"({include})")
    return faults


def check_readme(readme):
    # Rows of the form: | `folder/` | `a`, `b`, ... |   (an em dash for none)
    rows = {}
    for line in readme.read_text(encoding="utf-8").splitlines():
        m = re.match(r"^\|\s*`([a-z_]+)/`\s*\|([^|]*)\|", line)
        if m and m.group(1) in ORDER:
            rows[m.group(1)] = set(re.findall(r"`([a-z_]+)/?`", m.group(2)))
    faults = []
    for folder in ORDER:
        want = set(ORDER[:ORDER.index(folder)])
        if folder not in rows:
            faults.append(f"{readme.name}: no row for {folder}/ in the include table")
        elif rows[folder] != want:
            faults.append(f"{readme.name}: the row of {folder}/ says "
                          f"{sorted(rows[folder])}, the order says {sorted(want)}")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("game_dir", type=pathlib.Path)
    parser.add_argument("--readme", type=pathlib.Path)
    args = parser.parse_args()
    faults = check_sources(args.game_dir)
    if args.readme is not None:
        faults += check_readme(args.readme)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the order: " + " < ".join(ORDER))
        return 1
    print("every include follows the order: " + " < ".join(ORDER))
    return 0


if __name__ == "__main__":
    sys.exit(main())
