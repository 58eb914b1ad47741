"""A small W3C WebDriver client for the browser tests and benchmarks: serves a folder on 127.0.0.1, starts
chromedriver and a fresh headless chromium, and drives the page with scripts and real pointer actions.
Nothing but the Python standard library."""
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

DESIGN_W, DESIGN_H = 1024.0, 768.0
WINDOW = "1024,768"
# Frames chromium takes to deliver one pointer event of each kind (measured: a touch move takes two).
FRAMES_PER_EVENT = {"mouse": 1, "pen": 1, "touch": 2}
START_TIMEOUT_S = 30.0
CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--autoplay-policy=no-user-gesture-required",
                  # nothing but the test's own server is reached: a link out of the game fails at once
                  "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".mp3": "audio/mpeg", ".png": "image/png"}

    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a page that reloads drops the downloads it no longer wants


class Server:
    """The site folder on http://127.0.0.1:PORT/; `extra` is served under /extra/ (native pictures)."""

    def __init__(self, site, extra=None):
        self.root = tempfile.mkdtemp(prefix="icecream-web-")
        os.symlink(os.path.abspath(site), os.path.join(self.root, "site"))
        if extra:
            os.symlink(os.path.abspath(extra), os.path.join(self.root, "extra"))
        handler = functools.partial(QuietHandler, directory=self.root)
        self.httpd = QuietServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/site/index.html"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        shutil.rmtree(self.root, ignore_errors=True)


class WebDriverError(RuntimeError):
    pass


class Browser:
    """One headless chromium through chromedriver; `close()` ends both."""

    def __init__(self, window=WINDOW):
        self.port = free_port()
        self.profile = tempfile.mkdtemp(prefix="icecream-chromium-")
        self.driver = subprocess.Popen(["chromedriver", f"--port={self.port}"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        deadline = time.time() + START_TIMEOUT_S
        while True:
            try:
                self._call("GET", "/status")
                break
            except OSError:
                if time.time() > deadline:
                    raise
                time.sleep(0.1)
        args = CHROMIUM_FLAGS + [f"--window-size={window}", f"--user-data-dir={self.profile}"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": "/usr/bin/chromium", "args": args},
            "goog:loggingPrefs": {"browser": "ALL"}}}}
        self.session = self._call("POST", "/session", caps)["sessionId"]

    def _call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=120) as r:
                answer = json.loads(r.read() or b"{}")
        except urllib.error.HTTPError as e:
            raise WebDriverError(f"{method} {path}: {e.read().decode(errors='replace')[:2000]}") from None
        return answer.get("value")

    def call(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def open(self, url):
        self.call("POST", "/url", {"url": url})

    def run(self, script, *args):
        """Runs `script` (a function body) in the page and returns its value."""
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args):
        """Runs `script`; it ends by calling arguments[arguments.length - 1](value)."""
        return self.call("POST", "/execute/async", {"script": script, "args": list(args)})

    def cdp(self, cmd, params):
        return self.call("POST", "/goog/cdp/execute", {"cmd": cmd, "params": params})

    def console(self):
        """Console lines since the last call: [{level, message}]."""
        return self.call("POST", "/se/log", {"type": "browser"}) or []

    def screenshot_png(self):
        return base64.b64decode(self.call("GET", "/screenshot"))

    def wait_for(self, script, timeout=30.0, what="the page"):
        deadline = time.time() + timeout
        while True:
            value = self.run(script)
            if value:
                return value
            if time.time() > deadline:
                raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
            time.sleep(0.05)

    def start_game(self, url, timeout=30.0):
        self.open(url)
        self.wait_for("return window.icecreamReady === true", timeout, "the game to start")

    def wait_home_alive(self, timeout=10.0):
        """Waits until the home screen has come alive: the fade into it is over, nothing on it moves and its
        Back listener is on."""
        self.wait_for("const d = JSON.parse(UTF8ToString(Module._icecream_dump())); return d.scene === "
                      "'HelloWorld' && !d.transition && d.runningActions === 0 && d.state.keyBack === true;",
                      timeout, "the home screen to come alive")

    def canvas_rect(self):
        return self.run("const r = document.getElementById('game').getBoundingClientRect();"
                        "return [r.left, r.top, r.width, r.height];")

    def design_to_css(self, rect, point):
        """A design point (origin bottom left, y up) as a CSS pixel of the canvas's own rectangle."""
        left, top, width, height = rect
        x = left + point[0] / DESIGN_W * width
        y = top + (1.0 - point[1] / DESIGN_H) * height
        return int(round(x)), int(round(y))

    def pointer(self, steps, kind="mouse"):
        """Real pointer input: `steps` are WebDriver pointer actions."""
        self.call("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "finger", "parameters": {"pointerType": kind}, "actions": steps}]})
        self.call("DELETE", "/actions")

    def tap(self, css, kind="mouse", hold_ms=3 * 17):
        """Press and release at `css`, held for a few frames as a finger is."""
        self.pointer([{"type": "pointerMove", "duration": 0, "x": css[0], "y": css[1]},
                      {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": hold_ms},
                      {"type": "pointerUp", "button": 0}], kind)

    def drag(self, css_from, css_to, frames, kind="mouse"):
        """Press at `css_from`, move along the line to `css_to` for `frames` frames (1/60 s), release: one
        move for each event the browser can deliver in that time, so the drag lasts what it should."""
        steps = [{"type": "pointerMove", "duration": 0, "x": css_from[0], "y": css_from[1]},
                 {"type": "pointerDown", "button": 0}]
        moves = max(1, frames // FRAMES_PER_EVENT[kind])
        for i in range(1, moves + 1):
            t = i / moves
            # a browser reports no move that stays on the same pixel: a finger held still trembles by one
            tremble = (i % 2) if tuple(css_from) == tuple(css_to) else 0
            # chromium delivers one input event a frame, so a move with no duration of its own takes a frame
            steps.append({"type": "pointerMove", "duration": 0,
                          "x": int(round(css_from[0] + (css_to[0] - css_from[0]) * t)) + tremble,
                          "y": int(round(css_from[1] + (css_to[1] - css_from[1]) * t))})
        steps.append({"type": "pointerUp", "button": 0})
        self.pointer(steps, kind)

    def key(self, value):
        self.call("POST", "/actions", {"actions": [
            {"type": "key", "id": "keys", "actions": [{"type": "keyDown", "value": value},
                                                      {"type": "keyUp", "value": value}]}]})

    def dump(self):
        return json.loads(self.run("return UTF8ToString(Module._icecream_dump());"))

    def close(self):
        try:
            self._call("DELETE", f"/session/{self.session}")
        except Exception:  # the browser may be gone already
            pass
        self.driver.terminate()
        try:
            self.driver.wait(10)
        except subprocess.TimeoutExpired:
            self.driver.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
