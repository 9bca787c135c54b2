"""The real program in a real X window: the first start shows the tutorial's board, two of its
pieces are dragged together and merge, the window turns landscape and still shows the whole
board (letterboxed), and closing the window ends the program cleanly.

    first_board_test.py --game build/dev/plonkit --sprites build/dev/gen/sprites --out DIR

Exit 0 when all holds, 1 with the reason otherwise, 77 (skipped) when Xvfb, xdotool or
ImageMagick's import is missing. The pictures stay in DIR for a person to look at.
"""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xgame  # noqa: E402

# The board of a 9:16 window (whole-number height over width 1): pieces of 136 units with gaps
# of 14, the board's lower left corner at (-457, -577) canvas units.
ITEM = 136.0
GAP = 14.0
FIRST = (-457.0, -577.0)
BOARD_CENTRE = (0.0, 30.0)
BOARD_SIZE = (6 * ITEM + 7 * GAP, 8 * ITEM + 9 * GAP)


def cell(col, row):
    """Canvas centre of a cell."""
    return (FIRST[0] + (col + 0.5) * ITEM + GAP * (col + 1),
            FIRST[1] + (row + 0.5) * ITEM + GAP * (row + 1))


def face(col, row):
    """A point on the face of the piece in that cell, clear of its number (the sprites' (14, 68))."""
    x, y = cell(col, row)
    return x - 54.0, y


def read_png(path):
    """(width, height, channels, rows of bytes) of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, kind, _, _, interlace = head
    channels = {2: 3, 6: 4}.get(kind)
    if depth != 8 or channels is None or interlace:
        raise ValueError(path + ": only 8-bit RGB or RGBA, not interlaced")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind_of = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind_of == 1:
                line[i] = (line[i] + a) & 255
            elif kind_of == 2:
                line[i] = (line[i] + b) & 255
            elif kind_of == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind_of == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def sprite_face(sprites, number):
    """The face colour of Block_{number} where `face` samples it."""
    _, _, channels, rows = read_png(os.path.join(sprites, "Block_%d.png" % number))
    sums, n = [0, 0, 0], 0
    for y in range(66, 71):
        for x in range(12, 17):
            px = rows[y][x * channels:x * channels + 3]
            sums = [s + v for s, v in zip(sums, px)]
            n += 1
    return tuple(s / n for s in sums)


def near(a, b, tolerance=28.0):
    return a is not None and b is not None and xgame.color_distance(a, b) <= tolerance


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def run(args):
    colours = {n: sprite_face(args.sprites, n) for n in (2, 3, 5, 6)}
    with xgame.XGame(args.game, args.out) as game:
        game.wait_for_window()
        # The tutorial's board: 2, 5, 2, -, 6, 3 in row 0.
        def tutorial_board(p):
            return (near(p.mean_canvas(*face(0, 0)), colours[2]) and
                    near(p.mean_canvas(*face(1, 0)), colours[5]) and
                    near(p.mean_canvas(*face(2, 0)), colours[2]) and
                    near(p.mean_canvas(*face(4, 0)), colours[6]))
        game.wait_until(tutorial_board, timeout=180, what="tutorial board in the window")
        board = game.screenshot("1-tutorial-board")
        empty = board.mean_canvas(*face(3, 0))  # the free cell of row 0
        expect(not near(empty, colours[2]), "the free cell looks like a piece")

        # Lesson 0: the 2 in the corner goes up, across, and down onto the other 2.
        game.drag([cell(0, 0), cell(0, 2), cell(2, 2), cell(2, 0)])
        def merged(p):
            return (near(p.mean_canvas(*face(2, 0)), colours[3]) and
                    near(p.mean_canvas(*face(0, 0)), empty, 20.0))
        game.wait_until(merged, timeout=30, what="3 where the two 2s met, and the corner free")
        portrait = game.screenshot("2-merged")

        # Landscape: the whole canvas at full height, bars left and right.
        game.resize(1200, 700)
        (bx, _, bw, _), units = xgame.letterbox(1200, 700)
        expect(units == 1920.0, "a landscape window shows the 9:16 canvas")
        def letterboxed(p):
            return (p.window_size == (1200, 700) and near(p.at(3, 350), (0, 0, 0), 6) and
                    near(p.at(1196, 350), (0, 0, 0), 6) and
                    not near(p.at(bx + bw / 2, 350), (0, 0, 0), 6))
        landscape = game.wait_until(letterboxed, timeout=30, what="letterboxed landscape window")
        landscape = game.screenshot("3-landscape")

        # The board's frame is where the letterbox puts it, all round, and so are the top and
        # bottom rows (a window scaled to its width would cut them off).
        cx, cy = BOARD_CENTRE
        hw, hh = BOARD_SIZE[0] / 2.0, BOARD_SIZE[1] / 2.0
        frame = {"top rim": (cx, cy + hh - 5), "bottom rim": (cx, cy - hh + 5),
                 "left rim": (cx - hw + 5, cy), "right rim": (cx + hw - 5, cy),
                 "top left cell": cell(0, 7), "top right cell": cell(5, 7),
                 "bottom row's 3": face(2, 0), "bottom row's 5": face(1, 0),
                 "bottom row's 6": face(4, 0)}
        for name, (x, y) in frame.items():
            want = portrait.mean_canvas(x, y, 1)
            got = landscape.mean_canvas(x, y, 1)
            expect(near(got, want, 30.0),
                   "%s: %s in the landscape window, %s in the portrait one" % (name, got, want))
        rim = landscape.mean_canvas(*frame["top rim"], 1)
        above = landscape.mean_canvas(cx, cy + hh + 40, 1)
        expect(not near(rim, above, 8.0), "the frame's top edge does not stand out")
        top = xgame.canvas_to_window(cx, cy + hh, 1200, 700)[1]
        bottom = xgame.canvas_to_window(cx, cy - hh, 1200, 700)[1]
        expect(0 < top < bottom < 700, "the board lies inside the window")

        # Closing the window ends the program as a desktop user expects.
        game.close()
        code = game.wait_exit(timeout=60)
        expect(code == 0, "the game ended with %s after its window was closed" % code)


def main():
    return xgame.check_main(__doc__, run, Failure,
                            "the first board plays and shows whole in a landscape window")


if __name__ == "__main__":
    sys.exit(main())
