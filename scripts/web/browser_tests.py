#!/usr/bin/python3
"""The web build in a real browser: headless Chromium driven by Selenium.

    /usr/bin/python3 scripts/web/browser_tests.py SITE SIM [CASE...]
        SITE  the page's folder (build/web/game/site)
        SIM   the desktop build's plonkit-sim, which draws and dumps the references
        CASE  the cases to run (all by default): see CASES below

The test suite runs each case as a test of its own (label "web"). The page is served from
127.0.0.1; the game is read back through the page's test hook (the same dump as
plonkit-sim --dump). Touches are the browser's own touch events (Chromium's touch
emulation, a phone's screen size and density); clicks are its own mouse events.

    /usr/bin/python3 scripts/web/browser_tests.py SITE SIM --figures
prints the figures instead: the shipped size, frame times and frames per second over a
minute of scripted play. Exits 1 when a case fails.
"""

import base64
import gzip
import http.server
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
except ImportError:
    webdriver = None
    WebDriverException = RuntimeError

# A desktop window: the game at its default size, letterboxed in the page.
DESKTOP = {"width": 800, "height": 960, "deviceScaleFactor": 1, "mobile": False}
DESKTOP_CANVAS = (540, 960)
# A phone in portrait (9:19.5 at density 3), with touch.
PHONE = {"width": 360, "height": 780, "deviceScaleFactor": 3, "mobile": True}

LOGO_BOX = (120, 300, 420, 560)  # x0, y0, x1, y1 at 540x960: the studio logo and its name
FIRST_FRAME = 2  # the desktop frame compared with the page's first
LATER_FRAME = 250  # the title logo over the loading bar
MAX_BOX_DIFF = 6.0  # mean difference per colour channel (0..255) between the two builds
MAX_FRAME_DIFF = 3.0
MIN_OTHER_DIFF = 20.0  # a frame without the logo differs by several times more
FIRST_FRAME_MS = 2000  # the first frame of the logos, from the start of the navigation
MAX_RECT_DIFF = 1.0  # pixels between the builds' node rectangles at the same size
MAX_SHIPPED_BYTES = 12 * 1024 * 1024
PLAY_STATES = ("Replay", "Lastgame", "TutorialEnd", "Revive")

# Runs before the page's own scripts: keeps page errors, and on every animation frame
# until the canvas has been drawn looks at its centre, then keeps that frame's pixels and
# the time since the navigation started.
WATCH_PAGE = """
window.__plonkitFirst = null;
window.__plonkitErrors = [];
window.__plonkitHidden = 0;
document.addEventListener('visibilitychange', () => { if (document.hidden) ++window.__plonkitHidden; });
window.addEventListener('error', e => window.__plonkitErrors.push(String(e.message)));
window.addEventListener('unhandledrejection', e => window.__plonkitErrors.push(String(e.reason)));
(function watch() {
  const c = document.getElementById('canvas');
  if (c && c.width > 0 && c.height > 0) {
    const ctx = c.getContext('2d');
    if (ctx && ctx.getImageData(c.width >> 1, c.height >> 1, 1, 1).data[3] > 0) {
      window.__plonkitFirst = {ms: performance.now(), width: c.width, height: c.height,
                               png: c.toDataURL('image/png')};
      return;
    }
  }
  requestAnimationFrame(watch);
})();
"""

# Mean absolute differences between the page's first frame and a PNG, over the whole
# canvas and over a box; arguments: the PNG's address, the box.
COMPARE = """
const done = arguments[arguments.length - 1];
const [url, box] = arguments;
async function pixels(src) {
  const img = await createImageBitmap(await (await fetch(src)).blob());
  const c = new OffscreenCanvas(img.width, img.height);
  const ctx = c.getContext('2d');
  ctx.drawImage(img, 0, 0);
  return {w: img.width, h: img.height, data: ctx.getImageData(0, 0, img.width, img.height).data};
}
(async () => {
  const a = await pixels(window.__plonkitFirst.png);
  const b = await pixels(url);
  if (a.w !== b.w || a.h !== b.h) { done({error: `sizes ${a.w}x${a.h} and ${b.w}x${b.h}`}); return; }
  let all = 0, inBox = 0, boxCount = 0;
  for (let y = 0; y < a.h; ++y) {
    for (let x = 0; x < a.w; ++x) {
      const i = (y * a.w + x) * 4;
      const d = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) +
                Math.abs(a.data[i + 2] - b.data[i + 2]);
      all += d;
      if (x >= box[0] && y >= box[1] && x < box[2] && y < box[3]) { inBox += d; ++boxCount; }
    }
  }
  done({frame: all / (a.w * a.h * 3), box: inBox / (boxCount * 3)});
})().catch(e => done({error: String(e)}));
"""

# Puts files into the page's persistent folder before the game runs, as an earlier visit
# would have left them: the records that emscripten's IndexedDB file system reads back.
# Arguments: {name: base64 contents}.
SEED_STORAGE = """
const done = arguments[arguments.length - 1];
const files = arguments[0];
const req = indexedDB.open('/persistent', 21);
req.onupgradeneeded = () => {
  const store = req.result.createObjectStore('FILE_DATA');
  store.createIndex('timestamp', 'timestamp', {unique: false});
};
req.onerror = () => done('open: ' + req.error);
req.onsuccess = () => {
  const db = req.result;
  const tx = db.transaction('FILE_DATA', 'readwrite');
  const store = tx.objectStore('FILE_DATA');
  const now = new Date();
  store.put({timestamp: now, mode: 0o40777}, '/persistent');
  for (const [name, b64] of Object.entries(files)) {
    const bytes = Uint8Array.from(atob(b64), c => c.charCodeAt(0));
    store.put({timestamp: now, mode: 0o100666, contents: bytes}, '/persistent/' + name);
  }
  tx.oncomplete = () => { db.close(); done(null); };
  tx.onerror = () => done('write: ' + tx.error);
};
"""


class Failure(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Failure(what)


class Server:
    """Serves the site on 127.0.0.1, with extra files at fixed addresses."""

    def __init__(self, site):
        self.extra = {}
        extra = self.extra

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=site, **kwargs)

            def translate_path(self, path):
                return extra.get(path.split("?", 1)[0]) or super().translate_path(path)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}"
        extra["/__test/blank.html"] = self._blank()

    @staticmethod
    def _blank():
        f = tempfile.NamedTemporaryFile("w", suffix=".html", delete=False)
        f.write("<!doctype html><title>blank</title>")
        f.close()
        return f.name

    def close(self):
        self.server.shutdown()


class Sim:
    """The desktop build's references: plonkit-sim runs and dumps."""

    def __init__(self, exe):
        self.exe = exe
        self.env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

    def run(self, data, args):
        subprocess.run([self.exe, "--quiet", "--data", data] + args, check=True, env=self.env,
                       stdout=subprocess.DEVNULL)

    def returning_player(self):
        """A player folder from the desktop build: the tutorial done, nothing else."""
        data = tempfile.mkdtemp(prefix="plonkit-web-seed-")
        self.run(data, ["--set", "turorial=1", "--frames", "120"])
        # The browser's store keeps a rollback journal: convert the desktop's.
        db = sqlite3.connect(os.path.join(data, "prefs.db"))
        db.execute("PRAGMA journal_mode=DELETE")
        db.close()
        files = {}
        for name in ("prefs.db",):
            with open(os.path.join(data, name), "rb") as f:
                files[name] = base64.b64encode(f.read()).decode()
        return files

    def dump_after_play(self, size, out):
        """The dump of a returning player's game, started by the play button."""
        with tempfile.TemporaryDirectory() as data:
            script = os.path.join(data, "play.txt")
            with open(script, "w") as f:
                f.write("500 tap HomeUI/ReplayBtn\n")
            self.run(data, ["--set", "turorial=1", "--size", f"{size[0]}x{size[1]}",
                            "--script", script, "--frames", "700", "--dump", f"700:{out}"])
        with open(out) as f:
            return json.load(f)


class Browser:
    def __init__(self, server, screen, touch, profile=None):
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for arg in ["--headless=new", "--window-size=1000,1100", "--disable-dev-shm-usage"]:
            options.add_argument(arg)
        if profile is not None:
            options.add_argument(f"--user-data-dir={profile}")  # kept across browsers
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to run as root otherwise
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        # Debian's driver, given explicitly: without it Selenium would try to download one.
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.server = server
        self.touch = touch
        self.cdp("Emulation.setDeviceMetricsOverride", screen)
        if touch:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_PAGE})
        self.driver.set_script_timeout(30)

    def cdp(self, cmd, args):
        return self.driver.execute_cdp_cmd(cmd, args)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def seed(self, files):
        self.driver.get(self.server.base + "/__test/blank.html")
        err = self.driver.execute_async_script(SEED_STORAGE, files)
        check(err is None, f"seeding the page's storage: {err}")

    def open(self):
        self.driver.get(self.server.base + "/index.html")

    def dump(self):
        return self.js("return window.Module && Module.calledRun ? plonkitTest.dump() : null;")

    def errors(self):
        return self.js("return window.__plonkitErrors || [];")

    def wait(self, what, pred, timeout=60.0):
        """Polls the dump until pred(dump) is true; returns that dump."""
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            d = self.dump()
            if d is not None:
                last = d
                if pred(d):
                    return d
            time.sleep(0.05)
        state = None if last is None else (last.get("flowState"), last.get("layersShown"))
        raise Failure(f"{what}: not within {timeout:.0f} s (last: {state})")

    def canvas(self):
        return self.js("""const c = document.getElementById('canvas');
            const r = c.getBoundingClientRect();
            return {x: r.left, y: r.top, w: r.width, h: r.height, cw: c.width, ch: c.height};""")

    def to_page(self, point):
        """A point in the game's screen pixels as page (CSS) coordinates."""
        c = self.canvas()
        return (c["x"] + point[0] * c["w"] / c["cw"], c["y"] + point[1] * c["h"] / c["ch"])

    def press(self, point):
        x, y = self.to_page(point)
        if self.touch:
            self.cdp("Input.dispatchTouchEvent",
                     {"type": "touchStart", "touchPoints": [{"x": x, "y": y, "id": 1}]})
        else:
            self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
            self.cdp("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x, "y": y,
                                                  "button": "left", "buttons": 1,
                                                  "clickCount": 1})

    def move(self, point):
        x, y = self.to_page(point)
        if self.touch:
            self.cdp("Input.dispatchTouchEvent",
                     {"type": "touchMove", "touchPoints": [{"x": x, "y": y, "id": 1}]})
        else:
            self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y,
                                                  "button": "left", "buttons": 1})

    def release(self, point):
        x, y = self.to_page(point)
        if self.touch:
            self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        else:
            self.cdp("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x, "y": y,
                                                  "button": "left", "buttons": 0,
                                                  "clickCount": 1})

    def tap(self, point):
        self.press(point)
        time.sleep(0.05)
        self.release(point)

    def drag(self, start, end, steps=12):
        self.press(start)
        time.sleep(0.05)
        for i in range(1, steps + 1):
            t = i / steps
            self.move((start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t))
            time.sleep(0.03)
        time.sleep(0.05)
        self.release(end)

    def console(self):
        return self.driver.get_log("browser")

    def kill(self):
        """Kills the browser at once, as a phone ends a tab it needs the memory of."""
        driver_pid = self.driver.service.process.pid
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    args = f.read().split(b"\0")
            except OSError:
                continue
            # The browser process: the driver's child without a --type (its helpers have one).
            if parent == driver_pid and not any(a.startswith(b"--type=") for a in args):
                pids.append(int(entry))
        check(pids, "no browser process")
        for pid in pids:
            os.kill(pid, signal.SIGKILL)
        self.killed = True

    def quit(self):
        self.driver.quit()


# ---- reading the dump

def node(d, path):
    for layer in d.get("ui", {}).get("layers", []):
        for n in layer["nodes"]:
            if n["path"] == path:
                return n
    return None


def shown(d, layer):
    return layer in d.get("layersShown", [])


def playing(d):
    b = d.get("board")
    return (d.get("flowState") in PLAY_STATES and b is not None and b.get("allIdle") and
            len(b.get("pieces", [])) > 0 and not any(shown(d, l) for l in ("NewGameUI",)))


def centre(rect):
    return (rect[0] + rect[2] / 2.0, rect[1] + rect[3] / 2.0)


def mergeable_pair(d):
    """Two single idle pieces with one number, side by side or one on the other."""
    pieces = {p["index"]: p for p in d["board"]["pieces"]}

    def single(p):
        return (not p["bubble"] and p["state"] == "Idle" and
                all(p[k] is None for k in ("up", "down", "left", "right")))

    for p in pieces.values():
        for other in (p["index"] + 1 if p["col"] < 5 else None, p["index"] + 6):
            q = pieces.get(other)
            if q is not None and single(p) and single(q) and p["number"] == q["number"]:
                return p, q
    return None


def board_text(d):
    return sorted((p["index"], p["number"], p["bubble"]) for p in d["board"]["pieces"])


def play_on(b, what, timeout=30.0):
    """Waits for the game to be played with nothing over it; taps the cover that follows the
    opening advert away, as a player does. Returns the dump."""
    deadline = time.time() + timeout
    while True:
        d = b.wait(what, lambda d: playing(d) or shown(d, "SoftPauseUI"),
                   max(1.0, deadline - time.time()))
        if not shown(d, "SoftPauseUI"):
            return d
        check(time.time() < deadline, f"{what}: the cover stays")
        cover = node(d, "SoftPauseUI")
        check(cover is not None, "the cover has no node")
        b.tap(cover["position"])
        time.sleep(0.5)


def until(read, ok, timeout=10.0):
    """Reads until ok(value) or the time is up (a busy machine settles the page's promises and
    events later); returns the last value."""
    deadline = time.time() + timeout
    value = read()
    while not ok(value) and time.time() < deadline:
        time.sleep(0.05)
        value = read()
    return value


def tap_node(b, d, path):
    """Taps a node once it has grown in and stays put, as a player waits for a button."""
    def ready(d):
        n = node(d, path)
        return (n is not None and n["opacity"] >= 0.99 and
                all(abs(v - 1.0) <= 0.02 for v in n["scale"]))

    last = None
    deadline = time.time() + 20
    while True:
        d = b.wait(f"{path} grown in", ready, max(1.0, deadline - time.time()))
        if last is not None and node(d, path)["position"] == last:
            break
        last = node(d, path)["position"]
        time.sleep(0.1)
    b.tap(last)


# ---- the cases

def case_first_frame_and_loading(ctx):
    """A fresh visit in a desktop window: the first logo within 2 s as the desktop draws it,
    then the loading screen, then the first game (the tutorial)."""
    b = ctx.browser(DESKTOP, touch=False)
    b.open()
    first = until(lambda: b.js("return window.__plonkitFirst;"), lambda f: f is not None, 30)
    check(first is not None, "the canvas showed nothing within 30 s")
    with open(os.path.join(ctx.out, "page-first-frame.png"), "wb") as f:
        f.write(base64.b64decode(first["png"].split(",", 1)[1]))
    print(f"  first frame after {first['ms']:.0f} ms at {first['width']}x{first['height']}")
    check((first["width"], first["height"]) == DESKTOP_CANVAS,
          f"the canvas is {first['width']}x{first['height']}, not {DESKTOP_CANVAS}")
    check(first["ms"] <= FIRST_FRAME_MS, f"the first frame came after {first['ms']:.0f} ms")
    same = b.driver.execute_async_script(COMPARE, "/__test/first.png", LOGO_BOX)
    other = b.driver.execute_async_script(COMPARE, "/__test/later.png", LOGO_BOX)
    print(f"  against the desktop's frame {FIRST_FRAME}: {json.dumps(same)}; "
          f"frame {LATER_FRAME}: {json.dumps(other)}")
    check("error" not in same and "error" not in other, f"comparison: {same} {other}")
    check(same["box"] <= MAX_BOX_DIFF and same["frame"] <= MAX_FRAME_DIFF,
          "the first frame does not look like the desktop's first logo")
    check(other["box"] >= MIN_OTHER_DIFF, "the first frame cannot be told from a later one")
    b.wait("the loading screen", lambda d: d.get("record", {}).get("IsLoading"), 20)
    d = b.wait("the tutorial after loading", lambda d: d.get("flowState") == "TutorialStart", 60)
    check(not d["record"]["IsLoading"], "still loading in the tutorial")
    check(not b.errors(), f"page errors: {b.errors()}")


def case_mouse_starts_a_game(ctx):
    """A returning player in a desktop window: the home screen, and a click on its play
    button starts a game."""
    b = ctx.browser(DESKTOP, touch=False)
    b.seed(ctx.returning)
    b.open()
    d = b.wait("the home screen", lambda d: shown(d, "HomeUI") and node(d, "HomeUI/ReplayBtn"))
    tap_node(b, d, "HomeUI/ReplayBtn")
    d = b.wait("a game after the play button", playing, 20)
    check(d["flowState"] == "Replay", f"the play button led to {d['flowState']}")
    check(not b.errors(), f"page errors: {b.errors()}")


def case_phone_play_merge_reload(ctx):
    """A returning player on a phone: a touch on the play button starts a game, the board's
    nodes sit where the desktop build puts them at that size, a drag merges two pieces, and
    after a reload the saved game comes back."""
    b = ctx.browser(PHONE, touch=True)
    b.seed(ctx.returning)
    b.open()
    d = b.wait("the home screen", lambda d: shown(d, "HomeUI") and node(d, "HomeUI/ReplayBtn"))
    c = b.canvas()
    size = (c["cw"], c["ch"])
    aspect = c["h"] / c["w"]
    print(f"  canvas {size[0]}x{size[1]} shown at {c['w']:.0f}x{c['h']:.0f} of "
          f"{PHONE['width']}x{PHONE['height']}")
    check(abs(c["w"] - PHONE["width"]) <= 1 and abs(c["h"] - PHONE["height"]) <= 1,
          "a phone's screen in portrait is not filled")
    check(16 / 9 - 0.01 <= aspect <= 21 / 9 + 0.01, f"aspect {aspect:.3f}")
    check(d["screen"] == list(size), f"the game's screen {d['screen']} is not the canvas {size}")
    tap_node(b, d, "HomeUI/ReplayBtn")
    d = play_on(b, "a game after the play button")
    # The board's node rectangles against the desktop's at the same size, once the
    # game screen's entrance has ended (they stay put for half a second).
    deadline = time.time() + 10
    while time.time() < deadline:
        time.sleep(0.5)
        again = play_on(b, "a settled board")
        if (again["board"]["nodes"], again["board"]["cells"]) == (d["board"]["nodes"],
                                                                   d["board"]["cells"]):
            break
        d = again
    ref = ctx.sim.dump_after_play(size, os.path.join(ctx.out, "desktop-play.json"))
    check("board" in ref and "nodes" in ref["board"], "the desktop dump has no board")
    worst = 0.0
    pairs = [(k, d["board"]["nodes"][k], ref["board"]["nodes"][k]) for k in ref["board"]["nodes"]]
    pairs += [(f"cell {i}", a, r) for i, (a, r) in
              enumerate(zip(d["board"]["cells"], ref["board"]["cells"]))]
    check(len(d["board"]["cells"]) == len(ref["board"]["cells"]) > 0, "the cells differ")
    bad = []
    for name, a, r in pairs:
        diff = max(abs(x - y) for x, y in zip(a, r))
        worst = max(worst, diff)
        if diff > MAX_RECT_DIFF:
            bad.append(f"{name}: {a} in the page, {r} on the desktop")
    check(not bad, "; ".join(bad))
    print(f"  {len(pairs)} node rectangles match the desktop's within {worst:.2f} px")

    # A drag of one piece onto its equal neighbour.
    deadline = time.time() + 60
    pair = mergeable_pair(d)
    while pair is None and time.time() < deadline:
        time.sleep(0.5)  # the row timer brings more pieces
        d = play_on(b, "a settled board")
        pair = mergeable_pair(d)
    check(pair is not None, "no two equal pieces side by side in a minute")
    p, q = pair
    before = d
    b.drag(centre(p["rect"]), centre(q["rect"]))
    d = b.wait("the merge", lambda d: playing(d) and
               d["record"]["NowScore"] > before["record"]["NowScore"], 10)
    numbers = sorted(x["number"] for x in d["board"]["pieces"])
    print(f"  dragged {p['number']} at {p['index']} onto {q['index']}: score "
          f"{before['record']['NowScore']} -> {d['record']['NowScore']}")
    check(p["number"] + 1 in numbers, f"no {p['number'] + 1} on the board after the merge")

    # The saved game: written by its writer, copied to the browser's storage, and back
    # after a reload.
    saved = b.wait("the saved board", lambda d: playing(d) and d["board"]["pendingRequest"] is None
                   and d["board"]["savedBoard"] != before["board"]["savedBoard"], 20)
    syncs = b.js("return plonkitTest.page().storage.syncs;")
    until(lambda: b.js("return plonkitTest.page().storage.syncs;"), lambda n: n > syncs)
    saved = b.dump()
    b.open()
    d = b.wait("the saved game's question", lambda d: shown(d, "NewGameUI") and
               node(d, "NewGameUI/ContinueBtn"), 60)
    tap_node(b, d, "NewGameUI/ContinueBtn")
    d = play_on(b, "the saved game")
    check(d["flowState"] == "Lastgame", f"continuing led to {d['flowState']}")
    check(board_text(d) == board_text(saved),
          f"the board after the reload {board_text(d)} is not the saved {board_text(saved)}")
    check(d["record"]["NowScore"] == saved["record"]["NowScore"], "the score was not kept")
    check(not b.errors(), f"page errors: {b.errors()}")


def case_back_key_and_hidden_tab(ctx):
    """The browser's back and Escape are the game's back key; another tab pauses a game in
    play as the background does; an address opens in a new tab at the next touch when the
    game asked for it outside one; the sound starts at the first touch."""
    b = ctx.browser(PHONE, touch=True)
    b.seed(ctx.returning)
    b.open()
    d = b.wait("the home screen", lambda d: shown(d, "HomeUI") and node(d, "HomeUI/ReplayBtn"))
    audio = b.js("const c = Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : null;")
    print(f"  sound before a touch: {audio}")
    check(audio != "running", "the sound started without a touch")
    b.js("history.back();")
    d = b.wait("the quit question after the browser's back", lambda d: shown(d, "QuitUI"), 10)
    b.cdp("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Escape", "code": "Escape",
                                     "windowsVirtualKeyCode": 27})
    b.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Escape", "code": "Escape",
                                     "windowsVirtualKeyCode": 27})
    d = b.wait("Escape closes the question", lambda d: not shown(d, "QuitUI"), 10)
    check(shown(d, "HomeUI"), "the home screen went with the question")
    # An address asked for outside a touch waits for the next one, and opens in a new tab
    # inside its handler, where the browser allows it. (The tab itself is the browser's:
    # the test keeps the call, since a tab opened in front would hold the touch's end.)
    b.js("""window.__opens = [];
            window.open = (url, target) => {
              window.__opens.push({url, target, active: navigator.userActivation.isActive});
              return {};
            };
            plonkitTest.page().openUrl('https://example.invalid/terms');""")
    check(b.js("return window.__opens.length;") == 0, "opened outside a touch")
    tap_node(b, d, "HomeUI/ReplayBtn")
    opens = b.js("return window.__opens;")
    check(opens == [{"url": "https://example.invalid/terms", "target": "_blank", "active": True}],
          f"opened {opens}")
    # resume() settles on a later turn of the page's loop, not inside the touch's handler.
    audio = until(lambda: b.js("const c = Module.SDL2 && Module.SDL2.audioContext; "
                               "return c ? c.state : null;"), lambda a: a in (None, "running"))
    check(audio in (None, "running"), f"the sound is {audio} after a touch")
    game = b.driver.current_window_handle
    d = play_on(b, "a game")
    check(not shown(d, "SoftPauseUI"), "covered before the tab was hidden")
    # Another tab, and back.
    b.driver.switch_to.new_window("tab")
    time.sleep(1.0)
    other = b.driver.current_window_handle
    b.driver.switch_to.window(game)
    check(until(lambda: b.js("return window.__plonkitHidden;"), lambda n: n >= 1) >= 1,
          "the game's tab was never hidden")
    d = b.wait("the cover after coming back", lambda d: shown(d, "SoftPauseUI"), 10)
    b.driver.switch_to.window(other)
    b.driver.close()
    b.driver.switch_to.window(game)
    check(not b.errors(), f"page errors: {b.errors()}")


def case_language_network_and_analytics(ctx):
    """The browser's language and network state reach the game, and its analytics lines go
    to the console and to the sink the tests read."""
    with tempfile.TemporaryDirectory() as data:
        out = os.path.join(data, "ja.json")
        ctx.sim.run(data, ["--lang", "ja_JP", "--frames", "400", "--dump", f"400:{out}"])
        with open(out) as f:
            japanese = json.load(f)["language"]
    b = ctx.browser(PHONE, touch=True)
    b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": """
        Object.defineProperty(Navigator.prototype, 'languages', {get: () => ['ja-JP', 'en']});
        Object.defineProperty(Navigator.prototype, 'language', {get: () => 'ja-JP'});"""})
    b.open()
    d = b.wait("the first game", lambda d: d.get("flowState") == "TutorialStart", 60)
    check(d["language"] == japanese, f"language {d['language']}, the desktop's Japanese is "
          f"{japanese}")
    ctx.close()

    b = ctx.browser(PHONE, touch=True)
    b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": """
        Object.defineProperty(Navigator.prototype, 'onLine', {get: () => false});"""})
    b.seed(ctx.returning)
    b.open()
    d = b.wait("the no-network notice", lambda d: shown(d, "InternetOffUI"), 60)
    check(shown(d, "HomeUI"), "the notice is not over the home screen")
    sink = b.js("return plonkitTest.analytics();")
    names = [e.get("name") for e in sink if isinstance(e, dict)]
    check("gga_game_login" in names, f"no start-up event in the sink: {names[:20]}")
    console = [e["message"] for e in b.console() if "analytics " in e["message"]]
    check(any("gga_game_login" in m for m in console), "the event is not on the console")
    print(f"  {len(sink)} analytics lines in the sink, {len(console)} on the console")


KILL_ROUNDS = 4


def case_killed_tab_keeps_a_whole_game(ctx):
    """A tab killed while the game writes: the next visit starts with a whole store and a
    saved game that the page had shown, never a damaged or empty one."""
    profile = tempfile.mkdtemp(prefix="plonkit-web-profile-")
    rng = random.Random(20261224)
    seen = set()  # the saved boards of every dump before a kill
    continued = 0
    b = ctx.browser(PHONE, touch=True, profile=profile)
    b.seed(ctx.returning)
    b.open()
    d = b.wait("the home screen", lambda d: shown(d, "HomeUI") and node(d, "HomeUI/ReplayBtn"))
    usual = set()  # the errors of a visit without a kill
    tap_node(b, d, "HomeUI/ReplayBtn")

    def look():
        """The dump, with its saved board counted as one the page has shown."""
        d = b.dump()
        if d is not None and d.get("board"):
            seen.add(d["board"]["savedBoard"])
        return d

    for round_ in range(KILL_ROUNDS):
        d = play_on(b, f"round {round_}: a game")
        seen.add(d["board"]["savedBoard"])
        # Play a little, so that each writer has something to write, then kill the browser:
        # at a random moment, or in the last rounds the moment a copy to storage begins.
        for _ in range(3):
            pieces = [p for p in d["board"]["pieces"] if p["state"] == "Idle"]
            pair = mergeable_pair(d)
            if not pair and not pieces:
                break  # the board is busy (a merge, a rising row) or gone under a screen
            p, q = pair if pair else (rng.choice(pieces), None)
            end = centre(q["rect"]) if q else (centre(p["rect"])[0] + p["rect"][2],
                                                centre(p["rect"])[1])
            b.drag(centre(p["rect"]), end, steps=6)
            time.sleep(0.3)
            # The next move waits for the board to come to rest, as a player's does.
            d = until(look, lambda d: d is not None and playing(d), 5)
            if d is None or not d.get("board"):
                break
        if round_ < KILL_ROUNDS // 2:
            time.sleep(rng.uniform(0.0, 1.5))
        else:
            # Polled from here: a loop in the page would hold the page's one thread.
            deadline = time.time() + 3
            while not b.js("return plonkitTest.page().storage.busy;") and time.time() < deadline:
                pass
        d = b.dump() or d
        if d.get("board"):
            seen.add(d["board"]["savedBoard"])
        usual |= {line for line in d["log"] if line.startswith("E ")}
        b.kill()
        ctx.close()
        b = ctx.browser(PHONE, touch=True, profile=profile)
        b.open()
        d = b.wait(f"round {round_}: the next visit", lambda d: shown(d, "HomeUI") or
                   shown(d, "NewGameUI"), 60)
        storage = b.js("return plonkitTest.page().storage;")
        check(storage["readError"] is None, f"storage unreadable: {storage['readError']}")
        errors = [line for line in d["log"] if line.startswith("E ") and line not in usual]
        check(not errors, f"round {round_}: errors after the kill: {errors}")
        check(d["store"].get("turorial") is not None, "the store lost the player's record")
        saved = d["board"]["savedBoard"] if d.get("board") else None
        if shown(d, "NewGameUI"):
            check(saved in seen, f"round {round_}: the saved board {saved!r} was never shown")
            check(saved != "", "an empty saved game was offered")
            tap_node(b, d, "NewGameUI/ContinueBtn")
            continued += 1
        else:
            tap_node(b, d, "HomeUI/ReplayBtn")
        print(f"  round {round_}: killed, then {'the saved game' if saved else 'home'}")
    check(continued > 0, "no saved game came back after any kill: the test proves nothing")
    check(not b.errors(), f"page errors: {b.errors()}")


SHIPPED = ("index.html", "plonkit.js", "plonkit.wasm", "plonkit.data")


def shipped_sizes(site):
    """Each file of the page as it is and compressed as a server sends it (gzip, level 6)."""
    sizes = {}
    for name in SHIPPED:
        with open(os.path.join(site, name), "rb") as f:
            raw = f.read()
        sizes[name] = (len(raw), len(gzip.compress(raw, compresslevel=6)))
    return sizes


def case_shipped_size(ctx):
    """The page's module, script and data, compressed as a server sends them: at most
    12 MB."""
    sizes = shipped_sizes(ctx.site)
    for name, (raw, packed) in sizes.items():
        print(f"  {name}: {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB compressed")
    total = sum(packed for _, packed in sizes.values())
    print(f"  shipped: {total / 1e6:.2f} MB ({total / 2**20:.2f} MiB)")
    check(total <= MAX_SHIPPED_BYTES, f"{total} bytes shipped, more than {MAX_SHIPPED_BYTES}")


CASES = {
    "FirstFrameAndLoading": case_first_frame_and_loading,
    "MouseStartsAGame": case_mouse_starts_a_game,
    "PhonePlayMergeReload": case_phone_play_merge_reload,
    "KilledTabKeepsAWholeGame": case_killed_tab_keeps_a_whole_game,
    "BackKeyAndHiddenTab": case_back_key_and_hidden_tab,
    "LanguageNetworkAndAnalytics": case_language_network_and_analytics,
    "ShippedSize": case_shipped_size,
}
NEEDS_BROWSER = ("FirstFrameAndLoading", "MouseStartsAGame", "PhonePlayMergeReload",
                 "KilledTabKeepsAWholeGame", "BackKeyAndHiddenTab",
                 "LanguageNetworkAndAnalytics")


class Context:
    def __init__(self, site, sim):
        self.site = site
        self.sim = Sim(sim)
        self.out = tempfile.mkdtemp(prefix="plonkit-web-test-")
        self.server = Server(site)
        self.browsers = []
        self._returning = None

    @property
    def returning(self):
        if self._returning is None:
            self._returning = self.sim.returning_player()
        return self._returning

    def desktop_frames(self):
        first = os.path.join(self.out, f"desktop-frame-{FIRST_FRAME}.png")
        later = os.path.join(self.out, f"desktop-frame-{LATER_FRAME}.png")
        with tempfile.TemporaryDirectory() as data:
            self.sim.run(data, ["--frames", str(LATER_FRAME), "--size",
                                f"{DESKTOP_CANVAS[0]}x{DESKTOP_CANVAS[1]}", "--shot",
                                f"{FIRST_FRAME}:{first}", "--shot", f"{LATER_FRAME}:{later}"])
        self.server.extra["/__test/first.png"] = first
        self.server.extra["/__test/later.png"] = later

    def browser(self, screen, touch, profile=None):
        b = Browser(self.server, screen, touch, profile)
        self.browsers.append(b)
        return b

    def close(self):
        for b in self.browsers:
            if getattr(b, "killed", False):
                try:
                    b.quit()
                except Exception:  # the driver's browser is gone
                    pass
                continue
            try:
                for entry in b.console():
                    if entry["level"] in ("SEVERE", "WARNING"):
                        print(f"  console {entry['level']}: {entry['message'][:300]}")
            except WebDriverException:
                pass
            b.quit()
        self.browsers = []


def run_cases(site, sim, names):
    failed = []
    ctx = Context(site, sim)
    try:
        if "FirstFrameAndLoading" in names:
            ctx.desktop_frames()
        for name in names:
            print(f"{name}: {CASES[name].__doc__.split(chr(10))[0].strip()}")
            start = time.time()
            try:
                CASES[name](ctx)
                print(f"  passed ({time.time() - start:.1f} s)")
            except (Failure, WebDriverException, subprocess.CalledProcessError) as e:
                print(f"  FAILED: {e}")
                failed.append(name)
            finally:
                ctx.close()
    finally:
        ctx.server.close()
    print(f"pictures and dumps in {ctx.out}")
    return 1 if failed else 0


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    site, sim = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    if not os.path.isfile(os.path.join(site, "plonkit.wasm")):
        print(f"browser_tests: no page in {site}; build it with scripts/web/build.sh")
        return 1
    rest = argv[3:]
    if rest == ["--figures"]:
        if not browser_present():
            return 77
        import web_figures
        return web_figures.main(Context(site, sim), sys.modules[__name__])
    unknown = [n for n in rest if n not in CASES]
    if unknown:
        print(f"browser_tests: no case {unknown}; the cases: {', '.join(CASES)}")
        return 2
    names = rest or list(CASES)
    if any(n in NEEDS_BROWSER for n in names) and not browser_present():
        return 77
    return run_cases(site, sim, names)


def browser_present():
    missing = [p for p in ("/usr/bin/chromium", "/usr/bin/chromedriver") if not os.path.exists(p)]
    if webdriver is None:
        missing.append("python3-selenium")
    if missing:
        print(f"browser_tests: skipped, missing {', '.join(missing)} "
              "(scripts/web/setup.sh --browser installs them)")
    return not missing


if __name__ == "__main__":
    sys.exit(main(sys.argv))
