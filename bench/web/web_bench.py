#!/usr/bin/env python3
"""Figures of the web page in headless chromium on 127.0.0.1 (a benchmark, not a test): the page's files raw
and gzipped, the bytes fetched before the home screen is drawn, the time from navigation to the first drawn
frame, and the time each animation frame takes (the game's fixed steps, the scene walk and the canvas
drawing) on the home screen and in the kitchen at 1024x768 and 2048x1536 (mean, p99, longest).

    web_bench.py SITE_DIR [SECONDS]"""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser  # noqa: E402

PAGE_FILES = ["index.html", "host.js", "icecream.js", "icecream.wasm", "fonts/DejaVuSans-Bold.ttf", "icon.png"]
SIZES = [(1024, 768), (2048, 1536)]


def sizes(site):
    print("file                          raw bytes   gzip -9 bytes")
    for name in PAGE_FILES:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        print(f"{name:28} {len(data):10} {len(gzip.compress(data, 9)):14}")


def frame_figures(times):
    ordered = sorted(times)
    p99 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.99))]
    return f"{statistics.mean(times):6.2f} ms mean, {p99:6.2f} ms p99, {ordered[-1]:6.2f} ms longest ({len(times)} frames)"


INTERVALS = """
window.benchIntervals = [];
let last = 0;
const tick = (t) => { if (last) benchIntervals.push(t - last); last = t; requestAnimationFrame(tick); };
requestAnimationFrame(tick);
"""


def phase(b, name, seconds):
    b.run("icecream.canvas.frameTimes.length = 0; window.benchIntervals && (benchIntervals.length = 0);")
    time.sleep(seconds)
    print(f"  {name:12} work a frame: {frame_figures(b.run('return icecream.canvas.frameTimes;'))}")
    print(f"  {'':12} frame to frame: {frame_figures(b.run('return benchIntervals;'))}")


def run(site, seconds):
    server = browser.Server(site)
    b = browser.Browser()
    try:
        for width, height in SIZES:
            b.cdp("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
            b.start_game(server.url)
            b.wait_for("return JSON.parse(UTF8ToString(Module._icecream_dump())).scene === 'HelloWorld'", 10,
                       "the home screen")
            first = b.run("return icecream.canvas.firstFrameAt;")
            fetched = b.run("return performance.getEntriesByType('resource').reduce((s, e) => s + e.encodedBodySize, 0)"
                            " + performance.getEntriesByType('navigation')[0].encodedBodySize;")
            print(f"{width}x{height}: first frame {first:.0f} ms after navigation; {fetched} bytes fetched by "
                  f"the home screen; density {b.dump()['textures']['density']}x")
            b.run(INTERVALS)
            time.sleep(1.5)
            phase(b, "home screen", seconds)
            rect = b.canvas_rect()
            centre = b.run("return JSON.parse(UTF8ToString(Module._icecream_node_centre(allocateUTF8('playButton'))));")
            b.tap(b.design_to_css(rect, centre))
            time.sleep(2.0)
            phase(b, "kitchen", seconds)
    finally:
        b.close()
        server.close()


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
    sizes(site)
    run(site, seconds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
