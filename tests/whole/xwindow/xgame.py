"""Drives the real game in a real X window under Xvfb, for whole-program checks.

    with XGame(game_binary, work_dir) as game:
        game.wait_for_window()
        game.drag([(-375, -495), (-75, -495)])     # canvas units, as the templates write them
        game.resize(1200, 700)
        shot = game.screenshot("landscape")         # also kept as work_dir/landscape.png
        shot.at_canvas(0, 30)                       # (r, g, b) of the canvas point
        game.close()                                # as the window manager's close button

Canvas coordinates are the templates' units: origin at the canvas' centre, y up, 1080 units
across. They map to the window through the game's letterbox rule: the canvas is 1080 units
wide and as tall as the window's shape gives between 1920 and 2520 units, centred, with bars
outside. The game gets its own Xvfb display, its own data folder (XDG_DATA_HOME) and the
software renderer; nothing of the machine's desktop is touched. Needs Debian's xvfb, xdotool
and imagemagick (for `import`).
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

CANVAS_WIDTH = 1080.0
MIN_CANVAS_HEIGHT = 1920.0  # 9:16
MAX_CANVAS_HEIGHT = 2520.0  # 9:21

TOOLS = ("Xvfb", "xdotool", "import")


def check_main(doc, run, failure, done):
    """The command line of a window check: --game, --sprites and --out; skips (77) when a
    tool is missing; runs run(args) in a fresh --out and reports a failure (1) with where its
    pictures and the game's log are, or what was checked (0)."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--game", required=True, help="the plonkit program")
    parser.add_argument("--sprites", required=True, help="the generated sprites' folder")
    parser.add_argument("--out", required=True, help="folder for the pictures and the log")
    args = parser.parse_args()
    missing = missing_tools()
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return 77
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    try:
        run(args)
    except (failure, AssertionError, RuntimeError) as e:
        print("FAILED: %s\n(pictures and the game's log in %s)" % (e, args.out))
        return 1
    print("%s (pictures in %s)" % (done, args.out))
    return 0


def missing_tools():
    """The programs this driver needs that are not installed."""
    return [t for t in TOOLS if shutil.which(t) is None]


def letterbox(width, height):
    """(x, y, w, h) of the canvas in a window of that many pixels, and its height in units."""
    tall = CANVAS_WIDTH * height / width
    if tall < MIN_CANVAS_HEIGHT:
        units = MIN_CANVAS_HEIGHT
        h = float(height)
        w = h * CANVAS_WIDTH / MIN_CANVAS_HEIGHT
    elif tall > MAX_CANVAS_HEIGHT:
        units = MAX_CANVAS_HEIGHT
        w = float(width)
        h = w * MAX_CANVAS_HEIGHT / CANVAS_WIDTH
    else:
        units = tall
        w, h = float(width), float(height)
    return ((width - w) / 2.0, (height - h) / 2.0, w, h), units


def canvas_to_window(x, y, width, height):
    """Window pixel (x, y) of a canvas point, for a window of width x height pixels."""
    (_, _, w, _), _ = letterbox(width, height)
    k = w / CANVAS_WIDTH
    return width / 2.0 + x * k, height / 2.0 - y * k


class Picture:
    """A screenshot of the window: RGB pixels, window-relative."""

    def __init__(self, width, height, rgb, window_size):
        self.width = width
        self.height = height
        self.rgb = rgb
        self.window_size = window_size

    def at(self, x, y):
        """(r, g, b) of a window pixel; None outside the picture."""
        x, y = int(x), int(y)
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def at_canvas(self, x, y):
        """(r, g, b) where a canvas point lands in the window."""
        px, py = canvas_to_window(x, y, *self.window_size)
        return self.at(px, py)

    def mean(self, x, y, radius=2):
        """Mean (r, g, b) of the square of pixels round a window pixel."""
        sums = [0, 0, 0]
        n = 0
        for j in range(int(y) - radius, int(y) + radius + 1):
            for i in range(int(x) - radius, int(x) + radius + 1):
                p = self.at(i, j)
                if p is not None:
                    sums = [s + v for s, v in zip(sums, p)]
                    n += 1
        return tuple(s / max(n, 1) for s in sums)

    def mean_canvas(self, x, y, radius=2):
        px, py = canvas_to_window(x, y, *self.window_size)
        return self.mean(px, py, radius)

    def save_png(self, path):
        raw = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))
        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        head = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
                    chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def read_ppm(data):
    """(width, height, rgb bytes) of a binary PPM (P6, 8 bits)."""
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            while data[i:i + 1] not in (b"\n", b""):
                i += 1
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    start = i + 1
    return width, height, data[start:start + width * height * 3]


def color_distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b)) ** 0.5


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


class XGame:
    """One run of the game in a window of its own X server."""

    def __init__(self, binary, work_dir, screen=(1280, 1100), env=None, renderer="software"):
        self.binary = binary
        self.work_dir = work_dir
        self.screen = screen
        self.extra_env = dict(env or {})
        self.renderer = renderer
        self.xvfb = None
        self.game = None
        self.display = None
        self.window = None
        self.data_home = os.path.join(work_dir, "data")
        self.log_path = os.path.join(work_dir, "game.log")
        self._log = None

    # ---- life

    def __enter__(self):
        self.start_display()
        self.start_game()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start_display(self):
        os.makedirs(self.work_dir, exist_ok=True)
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
             "%dx%dx24" % self.screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def env(self):
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "SDL_VIDEODRIVER": "x11",
            "SDL_AUDIODRIVER": "dummy",
            "XDG_DATA_HOME": self.data_home,
        })
        if self.renderer:
            env["SDL_RENDER_DRIVER"] = self.renderer
        # Under the sanitizers: X11 and D-Bus, which SDL loads and unloads for a real window,
        # keep allocations to the end that no stack can name (the suites check our own leaks).
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        env.update(self.extra_env)
        return env

    def start_game(self):
        os.makedirs(self.data_home, exist_ok=True)
        self._log = open(self.log_path, "ab")
        self.game = subprocess.Popen([self.binary], cwd=os.path.dirname(self.binary),
                                     env=self.env(), stdout=self._log,
                                     stderr=subprocess.STDOUT)
        self.window = None

    def restart_game(self):
        """Starts the game again on the same display and data folder (after it has quit)."""
        self.start_game()
        return self.wait_for_window()

    def stop(self):
        for proc in (self.game, self.xvfb):
            if proc is not None and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        if self._log is not None:
            self._log.close()
            self._log = None

    def running(self):
        return self.game is not None and self.game.poll() is None

    def wait_exit(self, timeout=30):
        """The game's exit code once it has ended; None if it still runs after `timeout` s."""
        try:
            return self.game.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    # ---- the window

    def xdotool(self, *args, check=True):
        out = subprocess.run(["xdotool", *map(str, args)], env=self.env(), capture_output=True,
                             text=True, timeout=30)
        if check and out.returncode != 0:
            raise RuntimeError("xdotool %s: %s" % (" ".join(map(str, args)), out.stderr.strip()))
        return out.stdout

    def wait_for_window(self, timeout=60):
        """The game's window id, once it is shown."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.running():
                raise RuntimeError("the game ended before showing its window (see %s)"
                                   % self.log_path)
            ids = self.xdotool("search", "--onlyvisible", "--pid", self.game.pid,
                               check=False).split()
            # SDL may make its window again while it picks a renderer: the window counts once
            # it still answers a moment after it was found.
            if ids:
                time.sleep(0.3)
                window = ids[-1]
                if self.xdotool("getwindowgeometry", window, check=False).strip():
                    self.window = window
                    self.xdotool("windowfocus", "--sync", self.window, check=False)
                    return self.window
            time.sleep(0.2)
        raise RuntimeError("no game window after %d s" % timeout)

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", self.window).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def to_screen(self, x, y):
        """Screen pixel of a canvas point, through the window's letterbox."""
        wx, wy, w, h = self.geometry()
        px, py = canvas_to_window(x, y, w, h)
        return int(round(wx + px)), int(round(wy + py))

    def resize(self, width, height, settle=1.0):
        """New window size, the window kept on the screen (there is no window manager)."""
        self.xdotool("windowsize", "--sync", self.window, width, height)
        self.xdotool("windowmove", "--sync", self.window, max(0, (self.screen[0] - width) // 2),
                     max(0, (self.screen[1] - height) // 2))
        time.sleep(settle)  # a few frames for the game to lay out and draw the new shape

    # ---- input

    def click(self, x, y):
        sx, sy = self.to_screen(x, y)
        self.xdotool("mousemove", "--sync", sx, sy)
        self.xdotool("mousedown", 1)
        time.sleep(0.1)
        self.xdotool("mouseup", 1)

    def drag(self, points, steps=8, pause=0.05):
        """Presses at the first canvas point, moves through the others, releases at the last."""
        screen = [self.to_screen(x, y) for x, y in points]
        self.xdotool("mousemove", "--sync", *screen[0])
        self.xdotool("mousedown", 1)
        time.sleep(0.15)
        for (ax, ay), (bx, by) in zip(screen, screen[1:]):
            for i in range(1, steps + 1):
                t = i / steps
                self.xdotool("mousemove", int(round(ax + (bx - ax) * t)),
                             int(round(ay + (by - ay) * t)))
                time.sleep(pause)
        time.sleep(0.15)
        self.xdotool("mouseup", 1)

    def key(self, name):
        """A key press to the game's window ("Escape", "BackSpace", ...)."""
        self.xdotool("windowfocus", "--sync", self.window, check=False)
        self.xdotool("key", "--clearmodifiers", name)

    def close(self):
        """Asks the window to close, as a window manager's close button does."""
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        dpy = x11.XOpenDisplay(self.display.encode())
        if not dpy:
            raise RuntimeError("cannot open display " + self.display)
        try:
            ev = _XEvent()
            ev.xclient.type = 33  # ClientMessage
            ev.xclient.window = int(self.window)
            ev.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
            ev.xclient.format = 32
            ev.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
            ev.xclient.data[1] = 0  # CurrentTime
            x11.XSendEvent(dpy, int(self.window), 0, 0, ctypes.byref(ev))
            x11.XFlush(dpy)
        finally:
            x11.XCloseDisplay(dpy)

    # ---- pictures

    def screenshot(self, name=None):
        """The window as it shows now; kept as work_dir/name.png when a name is given."""
        wx, wy, w, h = self.geometry()
        with tempfile.NamedTemporaryFile(suffix=".ppm", dir=self.work_dir) as tmp:
            subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, wx, wy),
                            "+repage", "-depth", "8", "ppm:" + tmp.name],
                           env=self.env(), check=True, timeout=30, capture_output=True)
            with open(tmp.name, "rb") as f:
                width, height, rgb = read_ppm(f.read())
        picture = Picture(width, height, rgb, (w, h))
        if name:
            picture.save_png(os.path.join(self.work_dir, name + ".png"))
        return picture

    def wait_until(self, check, timeout=60, every=0.5, what="the expected picture"):
        """Takes screenshots until check(picture) holds; returns that picture."""
        deadline = time.monotonic() + timeout
        picture = None
        while time.monotonic() < deadline:
            if not self.running():
                raise RuntimeError("the game ended (see %s)" % self.log_path)
            picture = self.screenshot()
            if check(picture):
                return picture
            time.sleep(every)
        if picture is not None:
            picture.save_png(os.path.join(self.work_dir, "timeout.png"))
        raise AssertionError("no %s after %d s (last picture: %s)"
                             % (what, timeout, os.path.join(self.work_dir, "timeout.png")))
