"""The web build's figures (browser_tests.py SITE SIM --figures): the shipped size, the
time of one game frame on a full board with effects, and frames per second over a minute
of scripted play, on a phone's screen in headless Chromium.

A game frame's time is measured by the page around the frame and the work after it (the
game's update, its drawing into the canvas, the background steps): webpage_frame_ms.
Figures, not checks: they print and the exit status is 0 unless the page fails to play.
"""

import base64
import random
import time

FULL_ROWS = 7  # of 8: one more row and the game is over
PLAY_SECONDS = 60


def full_board():
    """A saved game with seven full rows; equal pairs in the top row make the first merges."""
    pieces = []
    for row in range(FULL_ROWS):
        for col in range(6):
            number = (col + 2 * row) % 6 + 2  # no equal neighbours below the top row
            if row == FULL_ROWS - 1:
                number = 3 + col // 2  # 3 3 4 4 5 5
            pieces.append(f"{row * 6 + col}_{number}")
    return "|".join(pieces) + ",,120,0,0,0,0,0,2026,12,24"


def frame_times(b, count):
    """The last `count` game frames' times in ms, oldest first."""
    return b.js("""const n = Math.min(arguments[0], Module._webpage_frames());
        const out = [];
        for (let i = n - 1; i >= 0; --i) out.push(Module._webpage_frame_ms(i));
        return out;""", count)


def stats(ms):
    s = sorted(ms)
    if not s:
        return "no frames"
    pick = lambda q: s[min(len(s) - 1, int(q * len(s)))]
    return (f"{len(s)} frames: mean {sum(s) / len(s):.2f} ms, median {pick(0.5):.2f}, "
            f"95th {pick(0.95):.2f}, 99th {pick(0.99):.2f}, max {s[-1]:.2f}")


def drag_somewhere(t, b, d, rng):
    """A merge when two equal pieces lie side by side, else a random piece a cell aside."""
    pair = t.mergeable_pair(d)
    if pair is not None:
        p, q = pair
        b.drag(t.centre(p["rect"]), t.centre(q["rect"]), steps=8)
        return True
    pieces = [p for p in d["board"]["pieces"] if p["state"] == "Idle" and not p["bubble"]]
    if pieces:
        p = rng.choice(pieces)
        x, y = t.centre(p["rect"])
        w = p["rect"][2]
        b.drag((x, y), (x + rng.choice((-1, 1)) * w, y), steps=8)
    return False


def main(ctx, t):
    rng = random.Random(15)
    try:
        sizes = t.shipped_sizes(ctx.site)
        total = sum(packed for _, packed in sizes.values())
        print("shipped size (gzip level 6, as a server sends it):")
        for name, (raw, packed) in sizes.items():
            print(f"  {name}: {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB compressed")
        print(f"  total {total / 1e6:.2f} MB")

        # One frame of a full board with effects: a saved game of seven rows, continued,
        # then merges and drags for ten seconds.
        files = dict(ctx.returning)
        files["qaszv.bytes"] = base64.b64encode(full_board().encode()).decode()
        b = ctx.browser(t.PHONE, touch=True)
        b.seed(files)
        b.open()
        d = b.wait("the saved game's question",
                   lambda d: t.shown(d, "NewGameUI") and t.node(d, "NewGameUI/ContinueBtn"))
        t.tap_node(b, d, "NewGameUI/ContinueBtn")
        d = t.play_on(b, "the full board")
        print(f"full board: {len(d['board']['pieces'])} pieces, canvas {d['screen']}")
        start = b.js("return Module._webpage_frames();")
        merges = 0
        end = time.time() + 10
        while time.time() < end and d.get("board") and d["flowState"] in t.PLAY_STATES:
            merges += drag_somewhere(t, b, d, rng)
            time.sleep(0.3)
            d = b.dump()
        frames = b.js("return Module._webpage_frames();") - start
        print(f"  {merges} merges; game frames: {stats(frame_times(b, frames))}")
        ctx.close()

        # A minute of scripted play from the home screen's play button.
        b = ctx.browser(t.PHONE, touch=True)
        b.seed(ctx.returning)
        b.open()
        d = b.wait("the home screen", lambda d: t.shown(d, "HomeUI") and
                   t.node(d, "HomeUI/ReplayBtn"))
        t.tap_node(b, d, "HomeUI/ReplayBtn")
        d = t.play_on(b, "a game")
        start_frames = b.js("return Module._webpage_frames();")
        start_game = d["frame"]
        begin = time.time()
        merges = drags = 0
        while time.time() - begin < PLAY_SECONDS:
            if d.get("board") and t.playing(d):
                merges += drag_somewhere(t, b, d, rng)
                drags += 1
            elif t.shown(d, "SoftPauseUI"):
                b.tap(t.node(d, "SoftPauseUI")["position"])
            time.sleep(0.4)
            d = b.dump()
        seconds = time.time() - begin
        frames = b.js("return Module._webpage_frames();") - start_frames
        print(f"a minute of scripted play: {drags} drags, {merges} merges, state "
              f"{d.get('flowState')}")
        print(f"  {frames / seconds:.1f} game frames per second over {seconds:.0f} s "
              f"(game frame counter {d['frame'] - start_game})")
        print(f"  game frames: {stats(frame_times(b, frames))}")
        ctx.close()
        return 0
    except t.Failure as e:
        print(f"figures: {e}")
        return 1
    finally:
        ctx.close()
        ctx.server.close()
