#!/usr/bin/env python3
"""The game's web page in a real browser: headless chromium driven through chromedriver on 127.0.0.1. Each
case of the table is one ctest test (label `web`); every case also fails on a console error or warning."""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

FLAVOURS = {"chocolate": 5, "peach": 7}
FPS = 60
# The home screen and the decoration screen against the desktop's headless screenshots: a pixel differs when
# one of its channels is more than PIXEL_LEVELS apart; at most SHARE_DIFFERENT of the pixels may (text is set by
# a different rasteriser and pictures are stretched by another filter), and the mean difference a channel
# must stay below MEAN_LEVELS.
PIXEL_LEVELS = 48
SHARE_DIFFERENT = 0.02
MEAN_LEVELS = 3.0
# The press after which the chocolate game's picture of the kitchen is kept (the oven, step 6).
KITCHEN_SHOT_PRESS = 20
# Dump fields that name the platform rather than the game's state.
PLATFORM_FIELDS = [("sound", "backend"), ("settings", "file"), ("textures", "decodedBytes")]

COMPARE_SCRIPT = """
const [url, done] = [arguments[0], arguments[arguments.length - 1]];
const img = new Image();
img.onload = () => {
  const game = document.getElementById('game');
  const c = document.createElement('canvas');
  c.width = img.width; c.height = img.height;
  const ctx = c.getContext('2d', {willReadFrequently: true});
  ctx.drawImage(img, 0, 0);
  const a = ctx.getImageData(0, 0, c.width, c.height).data;
  ctx.drawImage(game, 0, 0, c.width, c.height);
  const b = ctx.getImageData(0, 0, c.width, c.height).data;
  let different = 0, sum = 0;
  for (let i = 0; i < a.length; i += 4) {
    let worst = 0;
    for (let k = 0; k < 3; k++) { const d = Math.abs(a[i + k] - b[i + k]); sum += d; worst = Math.max(worst, d); }
    if (worst > %d) different++;
  }
  const pixels = a.length / 4;
  done({size: [game.width, game.height, img.width, img.height], share: different / pixels, mean: sum / (pixels * 3)});
};
img.onerror = () => done({error: 'cannot load ' + url});
img.src = url;
""" % PIXEL_LEVELS


class Failure(AssertionError):
    pass


def check(ok, message):
    if not ok:
        raise Failure(message)


class Context:
    def __init__(self, args):
        self.args = args
        self.tmp = tempfile.mkdtemp(prefix="icecream-webtest-")
        self.server = browser.Server(args.site, extra=self.tmp)
        self.browser = browser.Browser()

    def url(self, query=""):
        return self.server.url + query

    def native(self, *options):
        """Runs the desktop game headless with a fresh settings file; returns its exit status."""
        settings = os.path.join(self.tmp, "native-settings.json")
        if os.path.exists(settings):
            os.remove(settings)
        cmd = [self.args.icecream, "--headless", "--settings", settings, *options]
        return subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=300)

    def manual_page(self, width=1024, height=768):
        """The page at exactly width x height CSS pixels, its game stepped only when told."""
        self.browser.cdp("Emulation.setDeviceMetricsOverride",
                         {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.browser.start_game(self.url("?steps=manual"))

    def steps(self, seconds):
        self.browser.run("Module._icecream_steps(arguments[0]);", int(round(seconds * FPS)))

    def settled_frame(self):
        """Waits until every named picture has loaded and two more frames were drawn."""
        b = self.browser
        b.wait_for("return icecream.canvas.waiting === 0", 30, "the pictures to load")
        b.run_async("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));")

    def node_centre_css(self, name):
        """Where a finger aims at the node `name`: its box's centre, through the canvas's own rectangle."""
        centre = json.loads(self.browser.run("return UTF8ToString(Module._icecream_node_centre("
                                             "allocateUTF8(arguments[0])));", name))
        check(centre is not None, f"no node named {name} in the running scene")
        return self.browser.design_to_css(self.browser.canvas_rect(), centre)

    def save_screenshot(self, name):
        if self.args.screenshots:
            os.makedirs(self.args.screenshots, exist_ok=True)
            with open(os.path.join(self.args.screenshots, name), "wb") as f:
                f.write(self.browser.screenshot_png())

    def close(self):
        self.browser.close()
        self.server.close()


def compare_with_native(ctx, native_png, label):
    result = ctx.browser.run_async(COMPARE_SCRIPT, "/extra/" + os.path.basename(native_png))
    check("error" not in result, f"{label}: {result.get('error')}")
    print(f"{label}: {result['share'] * 100:.2f}% of the pixels differ by more than {PIXEL_LEVELS} levels "
          f"(at most {SHARE_DIFFERENT * 100:.0f}%), mean difference {result['mean']:.2f} levels (below "
          f"{MEAN_LEVELS}); canvas and picture {result['size']}")
    check(result["size"][:2] == result["size"][2:], f"{label}: canvas {result['size'][:2]}, "
          f"desktop picture {result['size'][2:]}")
    check(result["share"] <= SHARE_DIFFERENT and result["mean"] < MEAN_LEVELS,
          f"{label}: expected at most {SHARE_DIFFERENT} of the pixels different and mean < {MEAN_LEVELS}, "
          f"got {result['share']:.4f} and {result['mean']:.2f}")


def case_screens(ctx):
    """The home screen after 3 s and the decoration screen 2 s after it opens look as on the desktop."""
    screens = [("home", [], lambda: ctx.steps(3.0)),
               ("decoration", ["--autoplay", "chocolate", "--until", "decoration"],
                lambda: (ctx.browser.run("return Module._icecream_autoplay(5, 1);"), ctx.steps(2.0)))]
    for name, options, reach in screens:
        png = os.path.join(ctx.tmp, f"native-{name}.png")
        seconds = "3" if name == "home" else "2"
        run = ctx.native(*options, "--seconds", seconds, "--screenshot", png)
        check(run.returncode == 0, f"native {name}: exit {run.returncode}: {run.stderr}")
        ctx.manual_page()
        reach()
        ctx.settled_frame()
        ctx.save_screenshot(f"web-{name}.png")
        compare_with_native(ctx, png, name)


def case_play_button(ctx):
    """A real touch on the Play button where it is drawn opens the kitchen."""
    b = ctx.browser
    b.start_game(ctx.url())
    b.wait_for("return JSON.parse(UTF8ToString(Module._icecream_dump())).scene === 'HelloWorld'", 10,
               "the home screen")
    time.sleep(1.2)  # the button slides in
    b.tap(ctx.node_centre_css("playButton"), "touch")
    b.wait_for("return JSON.parse(UTF8ToString(Module._icecream_dump())).scene === 'IceCreamMakerClass1'", 10,
               "the kitchen after the tap")


def whole_game(ctx, flavour, pointer_type):
    """A whole game played through real pointer actions aimed at the drawn nodes reaches the decoration,
    every press working on its first try (a missed press leaves the next move waiting until it times out)."""
    b = ctx.browser
    b.start_game(ctx.url())
    b.run("Module._icecream_guide(arguments[0]);", FLAVOURS[flavour])
    seen_decoration = False
    presses = 0
    deadline = time.time() + 240
    while True:
        state = json.loads(b.run("return UTF8ToString(Module._icecream_guide_state());"))
        if state["status"] == "failed":
            shot = os.path.join(tempfile.gettempdir(), f"icecream-web-{flavour}-failed.png")
            with open(shot, "wb") as f:
                f.write(b.screenshot_png())
            raise Failure(f"{flavour}: {state['failure']} (the page as it was: {shot})")
        if state["status"] == "done":
            break
        check(time.time() < deadline, f"{flavour}: the game took longer than 240 s (move {state['moves']})")
        press = state["press"]
        if not press:
            time.sleep(0.03)
            continue
        rect = b.canvas_rect()
        if press["kind"] == "back":
            b.key("\ue00c")  # Escape
        elif press["kind"] == "tap":
            b.tap(b.design_to_css(rect, press["from"]), pointer_type)
        else:
            b.drag(b.design_to_css(rect, press["from"]), b.design_to_css(rect, press["to"]), press["frames"],
                   pointer_type)
        presses += 1
        if presses == KITCHEN_SHOT_PRESS and flavour == "chocolate":
            ctx.save_screenshot("web-kitchen.png")
        if os.environ.get("ICECREAM_WEB_TRACE"):
            print(presses, press, flush=True)
        b.run("Module._icecream_guide_made();")
        if b.dump()["scene"] == "IceCreamMakerClass2":
            seen_decoration = True
    print(f"{flavour}: {presses} presses with pointer type {pointer_type}")
    check(seen_decoration, f"{flavour}: the decoration scene never ran")


def case_whole_game_chocolate(ctx):
    whole_game(ctx, "chocolate", "mouse")


def case_whole_game_peach(ctx):
    whole_game(ctx, "peach", "pen")


def without_platform_fields(dump):
    for section, key in PLATFORM_FIELDS:
        dump.get(section, {}).pop(key, None)
    return dump


def case_autoplay_dump(ctx):
    """The autoplayer compiled into the page plays each flavour to the same state dump as the desktop."""
    for flavour, fid in FLAVOURS.items():
        path = os.path.join(ctx.tmp, f"native-{flavour}.json")
        run = ctx.native("--autoplay", flavour, "--dump", path)
        check(run.returncode == 0, f"native {flavour}: exit {run.returncode}: {run.stderr}")
        with open(path) as f:
            native = without_platform_fields(json.load(f))
        ctx.manual_page()
        check(ctx.browser.run("return Module._icecream_autoplay(arguments[0], 0);", fid) == 0,
              f"{flavour}: the autoplayer failed in the page")
        web = without_platform_fields(ctx.browser.dump())
        for key in sorted(set(native) | set(web)):
            check(native.get(key) == web.get(key), f"{flavour}: dump field {key} differs:\n"
                  f"desktop: {json.dumps(native.get(key))[:1500]}\npage:    {json.dumps(web.get(key))[:1500]}")


def case_browser_language(ctx):
    """A browser that asks for Austrian German first gets the game in German: the autoplayed game ends in the
    same state as the desktop's with --language de (hints, word pictures and catalogue included)."""
    path = os.path.join(ctx.tmp, "native-de.json")
    run = ctx.native("--language", "de", "--autoplay", "chocolate", "--dump", path)
    check(run.returncode == 0, f"native German game: exit {run.returncode}: {run.stderr}")
    with open(path) as f:
        native = without_platform_fields(json.load(f))
    check(native.get("language") == "de", f"the desktop's dump names no German: {native.get('language')!r}")
    ctx.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": (
        "Object.defineProperty(navigator, 'languages', {get: () => ['de-AT', 'en-US']});")})
    ctx.manual_page()
    check(ctx.browser.run("return Module._icecream_autoplay(arguments[0], 0);", FLAVOURS["chocolate"]) == 0,
          "the autoplayer failed in the German page")
    web = without_platform_fields(ctx.browser.dump())
    for key in sorted(set(native) | set(web)):
        check(native.get(key) == web.get(key), f"German game: dump field {key} differs:\n"
              f"desktop: {json.dumps(native.get(key))[:1500]}\npage:    {json.dumps(web.get(key))[:1500]}")


def case_label_widths(ctx):
    """Every label line shown in a whole autoplayed game of each flavour (home, kitchen hints, decoration) is
    as wide as on the desktop, with the desktop's line height."""
    ctx.manual_page()
    b = ctx.browser
    for fid in FLAVOURS.values():
        b.start_game(ctx.url("?steps=manual"))
        check(b.run("return Module._icecream_autoplay(arguments[0], 0);", fid) == 0, "autoplay failed")
    lines = json.loads(b.run("return UTF8ToString(Module._icecream_seen_labels());"))
    check(lines, "no label lines found")
    stdin = "".join(f"{size}\t{text}\n" for _, size, text, _, _ in lines)
    out = subprocess.run([ctx.args.metrics], input=stdin, capture_output=True, text=True, check=True).stdout
    wrong = []
    for (name, size, text, width, height), row in zip(lines, out.splitlines()):
        native_width, native_height = (float(v) for v in row.split("\t"))
        if width != native_width or height != native_height:
            wrong.append(f"{name} '{text}' at {size}: page {width} x {height}, desktop {native_width} x "
                         f"{native_height}")
    print(f"{len(lines)} label lines compared")
    check(not wrong, "label lines differ from the desktop's:\n" + "\n".join(wrong))


STORED_SETTINGS_SCRIPT = """
const done = arguments[arguments.length - 1];
const open = indexedDB.open('/save');
open.onerror = () => done(null);
open.onsuccess = () => {
  const db = open.result;
  if (!db.objectStoreNames.contains('FILE_DATA')) { done(null); return; }
  const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/settings.json');
  get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
  get.onerror = () => done(null);
};
"""


def home_screen(ctx):
    b = ctx.browser
    b.start_game(ctx.url())
    b.wait_for("return JSON.parse(UTF8ToString(Module._icecream_dump())).scene === 'HelloWorld'", 10,
               "the home screen")
    time.sleep(1.5)  # the buttons come alive


def case_sound_switch(ctx):
    """The sound switch, pressed with a real pointer, silences WebAudio; the settings file the game flushed is
    in the browser's storage and survives a reload, while the sound is on again after it (it is not stored)."""
    b = ctx.browser
    home_screen(ctx)
    b.wait_for("return icecream.audio.state().musicPlaying", 10, "the title music")
    b.tap(ctx.node_centre_css("settingsButton"))
    time.sleep(1.2)
    b.tap(ctx.node_centre_css("panelSoundButton"))
    time.sleep(0.5)
    check(b.dump()["globals"]["check"] == 0, "the switch did not turn the sound off")
    state = b.run("return icecream.audio.state();")
    check(state["musicGain"] == 0 and state["effectsSounding"] == 0, f"still heard after the switch: {state}")
    # the first home screen flushes "Scale_Ratio" = 0.85; the page copies each flush to IndexedDB
    stored = None
    deadline = time.time() + 5
    while time.time() < deadline:
        stored = b.run_async(STORED_SETTINGS_SCRIPT)
        if stored and abs(json.loads(stored).get("Scale_Ratio", 0) - 0.85) < 1e-6:
            break
        time.sleep(0.1)
    check(stored and abs(json.loads(stored).get("Scale_Ratio", 0) - 0.85) < 1e-6,
          f"expected the flushed settings with Scale_Ratio 0.85 in the browser's storage, got {stored}")
    home_screen(ctx)
    dump = b.dump()
    check(dump["settings"]["values"].get("Ad_Gravity_Bottom") is True, f"settings after the reload: "
          f"{dump['settings']}")
    check(b.run_async(STORED_SETTINGS_SCRIPT) is not None, "the stored settings are gone after the reload")
    check(dump["globals"]["check"] == 1, f"every launch starts with the sound on: globals {dump['globals']}")


def case_back_key(ctx):
    """Escape and the browser's own Back button are the phone's Back key: on the home screen each asks the
    host's main activity (getInstance), and the page stays where it is."""
    b = ctx.browser
    home_screen(ctx)
    for press, expected in ((lambda: b.key("\ue00c"), 1), (lambda: b.call("POST", "/back", {}), 2)):
        press()
        b.wait_for(f"return icecream.host.calls.filter((c) => c.endsWith('.getInstance')).length >= {expected};",
                   5, f"Back press {expected} to reach the host")
    check(b.run("return location.pathname.endsWith('/index.html') && window.icecreamReady === true;"),
          "the page left the game on Back")


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--case", required=True, choices=sorted(CASES))
    ap.add_argument("--site", required=True)
    ap.add_argument("--icecream", required=True)
    ap.add_argument("--metrics", required=True)
    ap.add_argument("--screenshots", default="", help="folder for the pictures chromium showed")
    args = ap.parse_args()
    ctx = Context(args)
    try:
        CASES[args.case](ctx)
        noisy = [e for e in ctx.browser.console() if e.get("level") in ("SEVERE", "WARNING")]
        check(not noisy, "console errors or warnings:\n" + "\n".join(e["message"] for e in noisy))
    except (Failure, TimeoutError, browser.WebDriverError) as e:
        print(f"FAIL {args.case}: {e}", file=sys.stderr)
        return 1
    finally:
        ctx.close()
    print(f"ok {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
