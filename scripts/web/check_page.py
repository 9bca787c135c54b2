#!/usr/bin/python3
"""Loads the web build's page in headless Chromium and checks that it shows the first logo.

    /usr/bin/python3 scripts/web/check_page.py [web build folder]   (default build/web)

scripts/web/check.sh installs the browser and runs this. The page is served from
127.0.0.1; the first frame the canvas shows is compared with the desktop build's drawing
of the same moment (plonkit-sim, built in <folder>/host), around the logo and over the
whole canvas, and with a later frame (the title and loading screen), which must differ.
Writes both pictures to <folder>/check/ and prints the figures; exits 1 on a failure.
"""

import base64
import functools
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service

WIDTH, HEIGHT = 540, 960  # the game's default window, in canvas pixels
LOGO_BOX = (120, 300, 420, 560)  # x0, y0, x1, y1: the studio logo and its name
FIRST_FRAME = 2  # the desktop frame compared with the page's first
LATER_FRAME = 250  # the title logo over the loading bar
# Mean difference per colour channel (0..255) allowed between the two builds' drawings of
# the same frame; a frame without the logo differs by several times more in the box.
MAX_BOX_DIFF = 6.0
MAX_FRAME_DIFF = 3.0
MIN_OTHER_DIFF = 20.0
TIMEOUT_S = 60

# Runs before the page's own scripts: on every animation frame, until the canvas has been
# drawn, looks at its centre; then keeps that frame's pixels and the time since the
# navigation started.
WATCH_FIRST_FRAME = """
window.__plonkitFirst = null;
window.__plonkitErrors = [];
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
# canvas and over LOGO_BOX; arguments: the PNG's address, the box.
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


def render_desktop_frames(folder, out_dir):
    """Draws FIRST_FRAME and LATER_FRAME with the desktop build; returns their paths."""
    host = os.path.join(folder, "host")
    subprocess.run(["cmake", "--build", host, "--target", "plonkit-sim"], check=True,
                   stdout=subprocess.DEVNULL)
    first = os.path.join(out_dir, f"desktop-frame-{FIRST_FRAME}.png")
    later = os.path.join(out_dir, f"desktop-frame-{LATER_FRAME}.png")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([os.path.join(host, "plonkit-sim"), "--quiet", "--data", data,
                        "--frames", str(LATER_FRAME), "--size", f"{WIDTH}x{HEIGHT}",
                        "--shot", f"{FIRST_FRAME}:{first}", "--shot", f"{LATER_FRAME}:{later}"],
                       check=True, env=env)
    return first, later


def serve(site, extra):
    """Serves `site` on 127.0.0.1 (and each of `extra`: address -> file); returns the port."""

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=site, **kwargs)

        def translate_path(self, path):
            return extra.get(path.split("?", 1)[0]) or super().translate_path(path)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def open_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ["--headless=new", f"--window-size={WIDTH + 40},{HEIGHT + 120}",
                "--disable-dev-shm-usage", "--autoplay-policy=no-user-gesture-required"]:
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root otherwise
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    # Debian's driver, given explicitly: without it Selenium would try to download one.
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build/web"))
    site = os.path.join(folder, "game", "site")
    if not os.path.isfile(os.path.join(site, "plonkit.wasm")):
        print(f"check_page: no page in {site}; run scripts/web/build.sh first")
        return 1
    out_dir = os.path.join(folder, "check")
    os.makedirs(out_dir, exist_ok=True)
    first_ref, later_ref = render_desktop_frames(folder, out_dir)
    port = serve(site, {"/__check/first.png": first_ref, "/__check/later.png": later_ref})

    failures = []
    driver = open_browser()
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": WATCH_FIRST_FRAME})
        driver.set_script_timeout(30)
        driver.get(f"http://127.0.0.1:{port}/index.html")
        deadline = time.time() + TIMEOUT_S
        first = None
        while first is None and time.time() < deadline:
            time.sleep(0.05)
            first = driver.execute_script("return window.__plonkitFirst;")
        errors = driver.execute_script("return window.__plonkitErrors;") or []
        log = driver.get_log("browser")
        for entry in log:
            print(f"  console {entry['level']}: {entry['message'][:300]}")
        if first is None:
            failures.append(f"the canvas showed nothing within {TIMEOUT_S} s")
        else:
            page_png = os.path.join(out_dir, "page-first-frame.png")
            with open(page_png, "wb") as f:
                f.write(base64.b64decode(first["png"].split(",", 1)[1]))
            print(f"first frame after {first['ms']:.0f} ms, {first['width']}x{first['height']}"
                  f" ({page_png})")
            if (first["width"], first["height"]) != (WIDTH, HEIGHT):
                failures.append(f"canvas is {first['width']}x{first['height']}, "
                                f"not {WIDTH}x{HEIGHT}")
            same = driver.execute_async_script(COMPARE, "/__check/first.png", LOGO_BOX)
            other = driver.execute_async_script(COMPARE, "/__check/later.png", LOGO_BOX)
            print(f"against the desktop's frame {FIRST_FRAME}: {json.dumps(same)}")
            print(f"against the desktop's frame {LATER_FRAME}: {json.dumps(other)}")
            if "error" in same or "error" in other:
                failures.append(f"comparison failed: {same.get('error') or other.get('error')}")
            else:
                if same["box"] > MAX_BOX_DIFF or same["frame"] > MAX_FRAME_DIFF:
                    failures.append("the first frame does not look like the desktop's first logo")
                if other["box"] < MIN_OTHER_DIFF:
                    failures.append("the first frame cannot be told from a later screen: the "
                                    "comparison proves nothing")
        for e in errors:
            failures.append(f"page error: {e}")
    except WebDriverException as e:
        failures.append(f"browser: {e.msg}")
    finally:
        driver.quit()

    for f in failures:
        print(f"FAILED: {f}")
    if not failures:
        print("the page shows the first logo as the desktop build draws it")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
