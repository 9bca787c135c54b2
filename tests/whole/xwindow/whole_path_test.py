"""The real program in a real X window, as a returning player meets it: the home screen, its
play button, two pieces of the new board dragged together until they merge, a landscape window
that still shows the whole board, Escape for the quit question, the window closed with the game
unfinished, and at the next start the game offered back.

    whole_path_test.py --game build/dev/plonkit --sprites build/dev/gen/sprites --out DIR

Exit 0 when all holds, 1 with the reason otherwise, 77 (skipped) when Xvfb, xdotool or
ImageMagick's import is missing. The pictures stay in DIR for a person to look at.
"""

import os
import sqlite3
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import first_board_test as board  # noqa: E402
import xgame  # noqa: E402

# Canvas points on the faces of the screens' buttons, clear of their labels (the templates put
# these screens' buttons round the canvas' centre, so they hold at every window shape).
HOME_PLAY = (-200.0, -40.0)
OFFER_CONTINUE = (-290.0, 60.0)
OFFER_NEW_GAME = (-290.0, -130.0)
QUIT_KEEP_PLAYING = (-200.0, -100.0)
QUIT_QUIT = (-250.0, -260.0)
EMPTY_SPOT = (0.0, 400.0)  # high on the board: a tap there touches no piece


def sprite_centre(sprites, name):
    """Mean colour of the middle of a sprite (a button's face)."""
    width, height, channels, rows = board.read_png(os.path.join(sprites, name + ".png"))
    sums, n = [0, 0, 0], 0
    for y in range(height // 2 - 2, height // 2 + 3):
        for x in range(width // 2 - 2, width // 2 + 3):
            px = rows[y][x * channels:x * channels + 3]
            sums = [s + v for s, v in zip(sums, px)]
            n += 1
    return tuple(s / n for s in sums)


def finished_tutorial(data_home):
    """The player's store with the tutorial done, so that the game starts at home."""
    folder = os.path.join(data_home, "plonkit")
    os.makedirs(folder, exist_ok=True)
    db = sqlite3.connect(os.path.join(folder, "prefs.db"))
    try:
        db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                   "WITHOUT ROWID")
        db.execute("INSERT INTO kv VALUES('turorial', 0, 1)")
        db.commit()
    finally:
        db.close()


def run(args):
    green = sprite_centre(args.sprites, "img_button_green")
    orange = sprite_centre(args.sprites, "img_button_orange")
    red = sprite_centre(args.sprites, "img_button_red")
    blocks = {n: board.sprite_face(args.sprites, n) for n in range(1, 9)}
    near = board.near
    expect = board.expect

    def at_home(p):
        return near(p.mean_canvas(*HOME_PLAY), green) and not near(
            p.mean_canvas(*OFFER_CONTINUE), green)

    def quit_question(p):
        return near(p.mean_canvas(*QUIT_KEEP_PLAYING), green) and near(
            p.mean_canvas(*QUIT_QUIT), red)

    def offered_back(p):
        return near(p.mean_canvas(*OFFER_CONTINUE), green) and near(
            p.mean_canvas(*OFFER_NEW_GAME), orange)

    def number_at(p, col, row):
        """The number whose colour the piece in that cell shows, or None."""
        colour = p.mean_canvas(*board.face(col, row))
        best = min(blocks, key=lambda n: xgame.color_distance(colour, blocks[n]))
        return best if near(colour, blocks[best], 20.0) else None

    finished_tutorial(os.path.join(args.out, "data"))
    with xgame.XGame(args.game, args.out) as game:
        game.wait_for_window()
        game.wait_until(at_home, timeout=180, what="home screen")
        game.screenshot("1-home")
        game.click(*HOME_PLAY)
        game.wait_until(lambda p: not at_home(p), timeout=30, what="the home screen leaving")

        # Two equal pieces at the tops of their columns: lift one over the board, carry it
        # across and lower it onto the other (rows keep rising until such a pair shows).
        merged_at = None
        deadline = time.monotonic() + 120
        while merged_at is None and time.monotonic() < deadline:
            p = game.screenshot("merge-try")
            tops = {}
            for col in range(6):
                for row in range(7, -1, -1):
                    n = number_at(p, col, row)
                    if n is not None:
                        tops[col] = (row, n)
                        break
            pair = next(((a, b) for a in tops for b in tops
                         if a < b and tops[a][1] == tops[b][1]), None)
            if not tops:
                # No piece to be seen: the first game of a run opens with an advert, then
                # its tap-to-continue cover dims the board.
                game.click(*EMPTY_SPOT)
                time.sleep(1.0)
                continue
            if pair is None or max(r for r, _ in tops.values()) >= 7:
                time.sleep(1.0)
                continue
            a, b = pair
            (ra, n), (rb, _) = tops[a], tops[b]
            high = max(r for r, _ in tops.values()) + 1
            game.drag([board.cell(a, ra), board.cell(a, high), board.cell(b, high),
                       board.cell(b, rb)])
            time.sleep(1.5)
            after = game.screenshot()
            if number_at(after, a, ra) != n and any(
                    number_at(after, b, r) == n + 1 for r in range(0, rb + 1)):
                merged_at = (b, n + 1)
        expect(merged_at is not None, "no two pieces merged within two minutes")
        portrait = game.screenshot("2-merged")

        # Landscape: bars left and right, and the board's frame where the letterbox puts it.
        game.resize(1200, 700)
        (bx, _, bw, _), _ = xgame.letterbox(1200, 700)

        def letterboxed(p):
            return (p.window_size == (1200, 700) and near(p.at(3, 350), (0, 0, 0), 6) and
                    near(p.at(1196, 350), (0, 0, 0), 6) and
                    not near(p.at(bx + bw / 2, 350), (0, 0, 0), 6))
        game.wait_until(letterboxed, timeout=30, what="letterboxed landscape window")
        landscape = game.screenshot("3-landscape")
        cx, cy = board.BOARD_CENTRE
        hw, hh = board.BOARD_SIZE[0] / 2.0, board.BOARD_SIZE[1] / 2.0
        for name, (x, y) in {"top rim": (cx, cy + hh - 5), "bottom rim": (cx, cy - hh + 5),
                             "left rim": (cx - hw + 5, cy), "right rim": (cx + hw - 5, cy),
                             "top left cell": board.cell(0, 7),
                             "top right cell": board.cell(5, 7)}.items():
            want = portrait.mean_canvas(x, y, 1)
            got = landscape.mean_canvas(x, y, 1)
            expect(near(got, want, 30.0),
                   "%s: %s in the landscape window, %s in the portrait one" % (name, got, want))

        # Escape asks whether to quit; closing the window leaves the game for the next start.
        game.key("Escape")
        game.wait_until(quit_question, timeout=30, what="quit question after Escape")
        game.screenshot("4-quit-question")
        game.close()
        code = game.wait_exit(timeout=60)
        expect(code == 0, "the game ended with %s after its window was closed" % code)

        game.restart_game()
        game.wait_until(offered_back, timeout=180, what="unfinished game offered back")
        game.screenshot("5-offered-back")
        game.close()
        code = game.wait_exit(timeout=60)
        expect(code == 0, "the second run ended with %s after its window was closed" % code)


def main():
    return xgame.check_main(__doc__, run, board.Failure,
                            "home, play, a merge, landscape, the quit question and the game "
                            "offered back")


if __name__ == "__main__":
    sys.exit(main())
