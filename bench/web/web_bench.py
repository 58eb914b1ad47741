#!/usr/bin/env python3
"""Figures of the web page in headless chromium on 127.0.0.1 (a benchmark, not a test), beside the native
game's measured in the same run:

- the page's files raw and gzipped, and the pictures and sounds it may fetch;
- for each window size (1024x768 with 1x pictures, 2048x1536 with 2x), in a fresh browser: the time from
  navigation to the first drawn frame; the bytes fetched until the home screen is drawn whole (the browser's
  resource timing: on the wire where it knows it, else the body); the cost of a frame on the home screen, in
  the kitchen and in the decoration scene, first as the browser runs it: the game's script (steps, scene walk,
  canvas calls) and the time between animation frames, which is the display's pace (60 Hz) whenever the whole
  frame costs less than that; then with the canvas's rasterising of the frame's drawing made to happen inside
  the timed frame by a one-pixel read at its end (mean, p99, longest): the frame's whole cost on the page's
  thread, an upper bound, since the read also keeps the browser from rasterising at its own time; the
  memory: the wasm memory's size, the JS heap's peak (CDP Performance.getMetrics, sampled every half second)
  and the renderer processes' peak resident size;
- with NATIVE_BIN (a release or checks build's bin/): the native figures of the same run: a whole game drawn
  every frame offscreen at both sizes (density_bench: frame drawing time, peak resident) and the peak resident
  size of a headless autoplayed game.

    web_bench.py SITE_DIR [SECONDS] [NATIVE_BIN]"""
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser  # noqa: E402

PAGE_FILES = ["index.html", "host.js", "sw.js", "icecream.js", "icecream.wasm", "fonts/DejaVuSans-Bold.woff2",
              "fonts/DejaVuSans-Bold.json", "icon.png"]
SIZES = [(1024, 768), (2048, 1536)]
MB = 1024.0 * 1024.0
SAMPLE_S = 0.5
SCENE_IS = "return JSON.parse(UTF8ToString(Module._icecream_dump())).scene === '%s'"
# The density_bench rows the web figures stand beside.
NATIVE_ROWS = ("frame drawing time", "peak resident")

FETCHED = """
const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
return entries.reduce((sum, e) => sum + Math.max(e.transferSize, e.encodedBodySize), 0);
"""

# With benchRaster set, each frame's end reads one pixel back, so the canvas rasterises what the frame drew
# before the frame's time is taken (the browser would do it later, after the frame's script); the time
# between animation frames is kept beside it.
MEASURE = """
const canvas = icecream.canvas;
const end = canvas.end.bind(canvas);
window.benchRaster = false;
canvas.end = () => { if (benchRaster) canvas.ctx.getImageData(0, 0, 1, 1); end(); };
window.benchIntervals = [];
let last = 0;
const tick = (t) => { if (last) benchIntervals.push(t - last); last = t; requestAnimationFrame(tick); };
requestAnimationFrame(tick);
"""


def gz(data):
    return len(gzip.compress(data, 9))


def folder_sizes(folder, keep):
    raw = packed = count = 0
    for top, _, files in os.walk(folder):
        for name in files:
            if keep(name):
                with open(os.path.join(top, name), "rb") as f:
                    data = f.read()
                raw, packed, count = raw + len(data), packed + gz(data), count + 1
    return count, raw, packed


def sizes(site):
    print(f"{'file':34} {'raw bytes':>10} {'gzip -9':>10}")
    for name in PAGE_FILES:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        print(f"{name:34} {len(data):10} {gz(data):10}")
    assets = os.path.join(site, "assets")
    for what, keep in (("pictures at 1x", lambda n: n.endswith(".png") and "@2x" not in n),
                       ("pictures at 2x", lambda n: n.endswith("@2x.png")),
                       ("sounds", lambda n: n.endswith(".mp3") or n.endswith(".ogg") or n.endswith(".wav"))):
        count, raw, packed = folder_sizes(assets, keep)
        print(f"{what + f' ({count} files)':34} {raw:10} {packed:10}")


def figures(times):
    if not times:
        return "no frames"
    ordered = sorted(times)
    p99 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))]
    return (f"{statistics.mean(times):6.2f} ms mean, {p99:6.2f} ms p99, {ordered[-1]:6.2f} ms longest "
            f"({len(times)} frames)")


def js_heap(b):
    metrics = {m["name"]: m["value"] for m in b.cdp("Performance.getMetrics", {})["metrics"]}
    return metrics.get("JSHeapUsedSize", 0.0)


def measure(b, seconds, peak, raster):
    b.run("icecream.canvas.frameTimes.length = 0; benchIntervals.length = 0; benchRaster = arguments[0];", raster)
    deadline = time.time() + seconds
    while time.time() < deadline:
        peak["heap"] = max(peak["heap"], js_heap(b))
        time.sleep(SAMPLE_S)
    return b.run("return icecream.canvas.frameTimes;"), b.run("return benchIntervals;")


def phase(b, name, seconds, peak):
    """The frames as the browser runs them (the game's script alone timed), then with the raster timed too."""
    work, intervals = measure(b, seconds, peak, False)
    cost, forced = measure(b, seconds, peak, True)
    print(f"  {name:12} the game's script a frame:        {figures(work)}")
    print(f"  {'':12} frame to frame:                   {figures(intervals)}")
    print(f"  {'':12} script and raster a frame:        {figures(cost)}")
    print(f"  {'':12} frame to frame, raster in frame:  {figures(forced)}")


def renderer_peak_rss(profile):
    """The largest peak resident size (VmHWM, bytes) of this browser's renderer processes."""
    best = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = f.read().decode(errors="replace")
            if "--type=renderer" not in cmd or profile not in cmd:
                continue
            with open(f"/proc/{pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        best = max(best, int(line.split()[1]) * 1024)
        except OSError:
            continue
    return best


def one_size(site, width, height, seconds):
    server = browser.Server(site)
    b = browser.Browser()
    try:
        b.cdp("Emulation.setDeviceMetricsOverride",
              {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        b.cdp("Performance.enable", {})
        b.start_game(server.url)
        b.wait_for(SCENE_IS % "HelloWorld", 10, "the home screen")
        b.wait_for("return icecream.canvas.waiting === 0", 30, "the home screen's pictures")
        first = b.run("return icecream.canvas.firstFrameAt;")
        fetched = b.run(FETCHED)
        print(f"{width}x{height}: first frame {first:.0f} ms after navigation; {fetched} bytes fetched by the "
              f"home screen; density {b.dump()['textures']['density']}x")
        b.run(MEASURE)
        peak = {"heap": 0.0}
        time.sleep(1.5)
        phase(b, "home screen", seconds, peak)
        centre = b.run("return JSON.parse(UTF8ToString(Module._icecream_node_centre(allocateUTF8('playButton'))));")
        b.tap(b.design_to_css(b.canvas_rect(), centre))
        b.wait_for(SCENE_IS % "IceCreamMakerClass1", 10, "the kitchen")
        time.sleep(2.0)
        phase(b, "kitchen", seconds, peak)
        # the decoration scene: the page again, the autoplayer playing to it at once
        b.start_game(server.url)
        b.run("Module._icecream_autoplay(5, 1);")
        b.wait_for(SCENE_IS % "IceCreamMakerClass2", 10, "the decoration")
        b.run(MEASURE)
        time.sleep(2.0)
        phase(b, "decoration", seconds, peak)
        wasm = b.run("return wasmMemory.buffer.byteLength;")
        print(f"  memory: wasm {wasm / MB:.1f} MB, JS heap peak {peak['heap'] / MB:.1f} MB, renderer peak "
              f"resident {renderer_peak_rss(b.profile) / MB:.1f} MB")
    finally:
        b.close()
        server.close()


def native(bin_dir):
    assets = os.path.join(bin_dir, "assets")
    run = subprocess.run([os.path.join(bin_dir, "density_bench"), assets], capture_output=True, text=True,
                         check=False)
    if run.returncode != 0:
        print(f"native: density_bench failed ({run.returncode}): {run.stderr.strip()}")
    print("native, a whole game drawn every frame offscreen (density_bench):        1024x768  2048x1536")
    for line in run.stdout.splitlines():
        if line.startswith(NATIVE_ROWS):
            print("  " + line)
    with tempfile.TemporaryDirectory() as tmp:
        child = subprocess.Popen([os.path.join(bin_dir, "icecream"), "--headless", "--assets", assets,
                                  "--settings", os.path.join(tmp, "settings.json"), "--autoplay", "chocolate"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
    done = "" if child.returncode == 0 else f" (exit {child.returncode})"
    print(f"native headless autoplayed game: peak resident {usage.ru_maxrss / 1024:.1f} MB{done}")


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    site = sys.argv[1]
    try:
        seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
    except ValueError:
        print(f"web_bench: SECONDS must be a number, not '{sys.argv[2]}'", file=sys.stderr)
        return 2
    native_bin = sys.argv[3] if len(sys.argv) > 3 else ""
    if native_bin and not os.path.isfile(os.path.join(native_bin, "density_bench")):
        print(f"web_bench: no density_bench in {native_bin}", file=sys.stderr)
        return 2
    sizes(site)
    for width, height in SIZES:
        one_size(site, width, height, seconds)
    if native_bin:
        native(native_bin)
    return 0


if __name__ == "__main__":
    sys.exit(main())
