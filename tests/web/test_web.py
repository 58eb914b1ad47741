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
# The page's quick pace for browser tests (icecream_pace).
FAST_PACE = 2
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
const [url, stretch, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
const img = new Image();
img.onload = () => {
  const game = document.getElementById('game');
  const c = document.createElement('canvas');
  // stretched: the desktop's picture drawn over the canvas's size, as the desktop stretches the game
  c.width = stretch ? game.width : img.width; c.height = stretch ? game.height : img.height;
  const ctx = c.getContext('2d', {willReadFrequently: true});
  ctx.drawImage(img, 0, 0, c.width, c.height);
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


def compare_with_native(ctx, native_png, label, stretch=False):
    result = ctx.browser.run_async(COMPARE_SCRIPT, "/extra/" + os.path.basename(native_png), stretch)
    check("error" not in result, f"{label}: {result.get('error')}")
    print(f"{label}: {result['share'] * 100:.2f}% of the pixels differ by more than {PIXEL_LEVELS} levels "
          f"(at most {SHARE_DIFFERENT * 100:.0f}%), mean difference {result['mean']:.2f} levels (below "
          f"{MEAN_LEVELS}); canvas and picture {result['size']}")
    check(stretch or result["size"][:2] == result["size"][2:], f"{label}: canvas {result['size'][:2]}, "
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
    b.wait_home_alive()
    b.tap(ctx.node_centre_css("playButton"), "touch")
    b.wait_for("return JSON.parse(UTF8ToString(Module._icecream_dump())).scene === 'IceCreamMakerClass1'", 10,
               "the kitchen after the tap")


# Waits, frame by frame, until the guide wants its next press or has finished; marks that moment among the
# recorded inputs and returns the guide's state and the state dump then.
NEXT_PRESS_SCRIPT = """
const done = arguments[arguments.length - 1];
const look = () => {
  const state = JSON.parse(UTF8ToString(Module._icecream_guide_state()));
  if (state.status === 'running' && !state.press) { requestAnimationFrame(look); return; }
  icecreamInputs.push([Module._icecream_frames(), 'checkpoint']);
  done([state, UTF8ToString(Module._icecream_dump())]);
};
look();
"""
# Keeps every pointer event and Back key the page's listeners hand to the game, with the fixed step it came at.
# The runtime swaps its first stub of an export for the export itself: that swap replaces what is wrapped.
RECORD_INPUT_SCRIPT = """
window.icecreamInputs = [];
for (const name of ['_icecream_pointer', '_icecream_back']) {
  let real = Module[name];
  const wrapped = (...args) => { icecreamInputs.push([Module._icecream_frames(), name, ...args]); real(...args); };
  Object.defineProperty(Module, name, {get: () => wrapped, set: (f) => { real = f; }});
}
"""
# Waits until the page has handed the press's end (the finger's up or cancel, or the Back key) to the game,
# tells the guide the press is made and returns the events recorded since `from`.
PRESS_MADE_SCRIPT = """
const [from, back, done] = arguments;
const ended = (e) => back ? e[1] === '_icecream_back' : e[1] === '_icecream_pointer' && e[2] >= 2;
const look = () => {
  if (!icecreamInputs.slice(from).some(ended)) { requestAnimationFrame(look); return; }
  Module._icecream_guide_made();
  done(icecreamInputs.slice(from));
};
look();
"""
# Plays the recorded inputs into a page stepped by hand, each at its fixed step; returns the state dump at each
# marked moment.
REPLAY_SCRIPT = """
const dumps = [];
for (const [at, name, ...args] of arguments[0]) {
  Module._icecream_steps(at - Module._icecream_frames());
  if (name === 'checkpoint') dumps.push(UTF8ToString(Module._icecream_dump())); else Module[name](...args);
}
return dumps;
"""
# A press lasts in fixed steps what it lasts in real time: one step a frame while the finger is down. From
# the finger's down to its up the game runs at least the press's frames (less a tap's hold) and at most twice
# them and this slack: a loaded machine's browser leaves frames between events, a wrong pace runs several
# steps in each frame.
PRESS_SLACK_FRAMES = 24
TAP_HOLD_FRAMES = 3


def press_steps(events):
    """Fixed steps from the first finger down among the recorded `events` to the next up or cancel; None when
    they hold no whole press."""
    pointer = [(at, args[0]) for at, name, *args in events if name == "_icecream_pointer"]
    downs = [i for i, (_, kind) in enumerate(pointer) if kind == 0]
    ups = [at for at, kind in pointer[downs[0]:] if kind >= 2] if downs else []
    return ups[0] - pointer[downs[0]][0] if ups else None


def make_press(b, press, pointer_type):
    """Makes the guide's press with real pointer actions (or Escape); returns the frames it should last."""
    rect = b.canvas_rect()
    if press["kind"] == "back":
        b.key("\ue00c")  # Escape
        return 0
    if press["kind"] == "tap":
        b.tap(b.design_to_css(rect, press["from"]), pointer_type)
        return TAP_HOLD_FRAMES
    b.drag(b.design_to_css(rect, press["from"]), b.design_to_css(rect, press["to"]), press["frames"], pointer_type)
    return press["frames"]


def check_replay(ctx, flavour, inputs, played):
    """The recorded inputs, played into a fresh page stepped by hand at the same fixed steps, give the same
    state dump as the game played at the quick pace at every press and at the end (`played`: those dumps)."""
    b = ctx.browser
    b.open("about:blank")
    b.cdp("Storage.clearDataForOrigin", {"origin": ctx.server.url.split("/site/")[0], "storageTypes": "all"})
    b.start_game(ctx.url("?steps=manual"))
    replayed = b.run(REPLAY_SCRIPT, inputs)
    check(len(replayed) == len(played), f"{flavour}: the replay made {len(replayed)} dumps, expected {len(played)}")
    for press, (quick, again) in enumerate(zip(played, replayed), 1):
        quick, again = without_platform_fields(json.loads(quick)), without_platform_fields(json.loads(again))
        where = f"before press {press}" if press < len(played) else "at the end"
        for key in sorted(set(quick) | set(again)):
            check(quick.get(key) == again.get(key), f"{flavour}: {where} (step {quick.get('frames')}) the "
                  f"replay's dump field {key} differs:\nquick pace: {json.dumps(quick.get(key))[:1500]}\n"
                  f"replayed:   {json.dumps(again.get(key))[:1500]}")


def whole_game(ctx, flavour, pointer_type):
    """A whole game played through real pointer actions aimed at the drawn nodes reaches the decoration,
    every press working on its first try (a missed press leaves the next move waiting until it times out).
    The page runs at the tests' quick pace: the game runs ahead between presses and takes one fixed step a
    frame while a press is made, each press lasting in steps what it lasts in real time; the same inputs at
    the same steps, replayed into a page stepped by hand, give the same state before every press and at the
    end."""
    b = ctx.browser
    b.start_game(ctx.url("?steps=manual"))
    b.run(RECORD_INPUT_SCRIPT)
    b.run("Module._icecream_guide(arguments[0]); Module._icecream_pace(arguments[1]);", FLAVOURS[flavour],
          FAST_PACE)
    seen_decoration = False
    presses = recorded = 0
    deadline = time.time() + 240
    dumps = []
    while True:
        state, dump = b.run_async(NEXT_PRESS_SCRIPT)
        dumps.append(dump)
        # the state each press left, as the next press (or the end) finds it
        seen_decoration = seen_decoration or json.loads(dump)["scene"] == "IceCreamMakerClass2"
        if state["status"] == "failed":
            shot = os.path.join(tempfile.gettempdir(), f"icecream-web-{flavour}-failed.png")
            with open(shot, "wb") as f:
                f.write(b.screenshot_png())
            raise Failure(f"{flavour}: {state['failure']} (the page as it was: {shot})")
        if state["status"] == "done":
            break
        check(time.time() < deadline, f"{flavour}: the game took longer than 240 s (move {state['moves']})")
        press = state["press"]
        lasting = make_press(b, press, pointer_type)
        presses += 1
        if presses == KITCHEN_SHOT_PRESS and flavour == "chocolate":
            ctx.save_screenshot("web-kitchen.png")
        if os.environ.get("ICECREAM_WEB_TRACE"):
            print(presses, press, flush=True)
        events = b.run_async(PRESS_MADE_SCRIPT, recorded, press["kind"] == "back")
        recorded += len(events)
        held = press_steps(events)
        if os.environ.get("ICECREAM_WEB_TRACE"):
            print(f"  held {held} steps for {lasting} frames, {len(events)} events", flush=True)
        bound = 2 * lasting + PRESS_SLACK_FRAMES
        check(press["kind"] == "back" or (held is not None and lasting <= held + TAP_HOLD_FRAMES and held <= bound),
              f"{flavour}: press {presses} ({press['kind']}, {lasting} frames) held the finger down for {held} "
              f"fixed steps, expected {lasting} to {bound}")
    print(f"{flavour}: {presses} presses with pointer type {pointer_type}")
    check(seen_decoration, f"{flavour}: the decoration scene never ran")
    check_replay(ctx, flavour, b.run("return icecreamInputs;"), dumps)


def case_whole_game_chocolate(ctx):
    whole_game(ctx, "chocolate", "mouse")


def case_whole_game_peach(ctx):
    whole_game(ctx, "peach", "pen")


def case_whole_game_touch_chocolate(ctx):
    whole_game(ctx, "chocolate", "touch")


def case_whole_game_touch_peach(ctx):
    whole_game(ctx, "peach", "touch")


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
    b.wait_home_alive()


def case_sound_switch(ctx):
    """The sound switch, pressed with a real pointer, silences WebAudio; the settings file the game flushed is
    in the browser's storage and survives a reload, while the sound is on again after it (it is not stored)."""
    b = ctx.browser
    home_screen(ctx)
    b.wait_for("return icecream.audio.state().musicPlaying", 10, "the title music")
    b.tap(ctx.node_centre_css("settingsButton"))
    b.wait_for("const d = JSON.parse(UTF8ToString(Module._icecream_dump())); return d.state.panelOpen === 1 && "
               "d.runningActions === 0;", 5, "the settings panel to open")
    b.tap(ctx.node_centre_css("panelSoundButton"))
    b.wait_for("return JSON.parse(UTF8ToString(Module._icecream_dump())).globals.check === 0;", 2,
               "the switch to turn the sound off")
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


# The window's sizes a tablet turns through: CSS pixels, the orientation the screen reports.
TURNS = [(600, 800, {"type": "portraitPrimary", "angle": 0}),
         (1024, 768, {"type": "landscapePrimary", "angle": 90})]
# A hidden tab's music is kept playing at the background's near-silent volume, as on the phone.
BACKGROUND_MUSIC_GAIN = 1e-6


def turn(ctx, width, height, orientation):
    """The page's window becomes width x height CSS pixels, the screen turned to `orientation`; waits until
    the canvas follows."""
    b = ctx.browser
    b.cdp("Emulation.setDeviceMetricsOverride", {"width": width, "height": height, "deviceScaleFactor": 1,
                                                 "mobile": True, "screenOrientation": orientation})
    b.wait_for(f"const c = document.getElementById('game'); return c.width === {width} && "
               f"c.height === {height};", 5, f"the canvas to become {width} x {height}")


def case_window_changes(ctx):
    """Turned from landscape to portrait and back, the canvas follows and shows the home screen stretched
    as the desktop stretches it; a tap aimed at a drawn button lands in either. A hidden tab sends the game
    to the background (its clock stands, the music goes silent) and showing it brings the game back."""
    b = ctx.browser
    png = os.path.join(ctx.tmp, "native-home.png")
    run = ctx.native("--seconds", "3", "--screenshot", png)
    check(run.returncode == 0, f"native home: exit {run.returncode}: {run.stderr}")
    ctx.manual_page()
    ctx.steps(3.0)
    for width, height, orientation in TURNS:
        turn(ctx, width, height, orientation)
        ctx.settled_frame()
        compare_with_native(ctx, png, f"home at {width} x {height}", stretch=True)
    taps = [(TURNS[0], "settingsButton", lambda d: d["state"].get("panelOpen") == 1, "the settings panel open"),
            (TURNS[1], "playButton", lambda d: d["scene"] == "IceCreamMakerClass1", "the kitchen")]
    for (width, height, orientation), node, reached, what in taps:
        turn(ctx, width, height, orientation)
        b.tap(ctx.node_centre_css(node), "touch")
        ctx.steps(0.2)
        dump = b.dump()
        check(reached(dump), f"a tap on {node} at {width} x {height}: expected {what}, got scene "
              f"{dump['scene']} with state {json.dumps(dump['state'])[:300]}")
    b.cdp("Emulation.clearDeviceMetricsOverride", {})
    home_screen(ctx)
    b.wait_for("return icecream.audio.state().musicGain === 1", 10, "the title music")
    b.call("POST", "/window/minimize", {})
    b.wait_for("return document.hidden", 5, "the tab to be hidden")
    hidden = b.dump()
    time.sleep(1.0)
    later, audio = b.dump(), b.run("return icecream.audio.state();")
    check(hidden["paused"] and later["time"] == hidden["time"],
          f"hidden: expected the game paused with its clock standing, got paused {hidden['paused']}, time "
          f"{hidden['time']} then {later['time']}")
    check(audio["musicGain"] <= BACKGROUND_MUSIC_GAIN and audio["effectsSounding"] == 0,
          f"hidden: expected the music at most {BACKGROUND_MUSIC_GAIN} and no effect sounding, got {audio}")
    b.call("POST", "/window/rect", {"width": 1024, "height": 768})
    b.wait_for("return !document.hidden", 5, "the tab to be shown")
    b.wait_for(f"return JSON.parse(UTF8ToString(Module._icecream_dump())).time > {later['time']} + 0.2", 5,
               "the game's clock to go on")
    check(not b.dump()["paused"], "shown: the game stayed in the background")
    check(b.run("return icecream.audio.state().musicGain;") == 1, "shown: the music did not come back")


def press_hold(ctx, hold_ms=None):
    """The finger held on the grown-up check's button for hold_ms, or until the check lets the link through
    (hold_ms None: then it must have taken the whole hold), then lifted. The finger goes down and up in two
    actions, and lifts only after the new tab opened: a tab opened while an action is under way keeps
    chromedriver waiting inside it."""
    b, at = ctx.browser, ctx.node_centre_css("grownUpHold")
    finger = {"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"}}
    b.call("POST", "/actions", {"actions": [{**finger, "actions": [
        {"type": "pointerMove", "duration": 0, "x": at[0], "y": at[1]}, {"type": "pointerDown", "button": 0}]}]})
    down = time.time()
    if hold_ms is None:
        b.wait_for("return icecream.host.links.length > 0", 10 * GROWN_UP_HOLD_S, "the check to let the link out")
        held = time.time() - down
        check(held >= GROWN_UP_HOLD_S - HOLD_SLACK_S, f"the link opened after a hold of {held:.2f} s, expected "
              f"{GROWN_UP_HOLD_S} s")
    else:
        time.sleep(hold_ms / 1000.0)
    b.call("POST", "/actions", {"actions": [{**finger, "actions": [{"type": "pointerUp", "button": 0}]}]})
    b.call("DELETE", "/actions")


def slide_off(ctx):
    """The finger goes down on the button, slides off it onto the panel's text after half a second, stays
    there past the hold's time and lifts."""
    start, off = ctx.node_centre_css("grownUpHold"), ctx.node_centre_css("grownUpPanel")
    ctx.browser.pointer([{"type": "pointerMove", "duration": 0, "x": start[0], "y": start[1]},
                         {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 500},
                         {"type": "pointerMove", "duration": 50, "x": off[0], "y": off[1] - 110},
                         {"type": "pause", "duration": 3200}, {"type": "pointerUp", "button": 0}], "touch")


# How long the grown-up check wants its button held, and how much sooner a wall clock may see it passed
# (the page steps the game on its own frames).
GROWN_UP_HOLD_S = 3.0
HOLD_SLACK_S = 0.1
# Ways to answer the grown-up check: what is done, whether the check is still asking after it, whether the
# privacy page opened in a new tab.
CHECK_ANSWERS = [
    ("a tap outside the panel", lambda ctx: ctx.browser.tap(ctx.browser.design_to_css(
        ctx.browser.canvas_rect(), [100, 700]), "touch"), False, False),
    ("the Back key", lambda ctx: ctx.browser.key("\ue00c"), False, False),
    ("the button let go after one second", lambda ctx: press_hold(ctx, 1000), True, False),
    ("the finger slid off the button", slide_off, True, False),
    ("the button held for three seconds", press_hold, False, True),
]


def case_privacy_link(ctx):
    """The privacy link asks the game's grown-up check first, drawn over the game as on the desktop: a
    cancelled or failed check opens nothing, a passed one opens the privacy address in a new tab."""
    b = ctx.browser
    home_screen(ctx)
    main = b.call("GET", "/window")
    for what, answer, still_asking, opens in CHECK_ANSWERS:
        if not b.run("return Module._icecream_check_open();"):
            b.tap(ctx.node_centre_css("privacyLabel"), "touch")
        b.wait_for("return Module._icecream_check_open() === 1", 5, f"{what}: the grown-up check")
        if what == CHECK_ANSWERS[0][0]:
            ctx.settled_frame()
            ctx.save_screenshot("web-grown-up-check.png")
        backs = b.run("return icecream.host.calls.filter((c) => c.endsWith('.getInstance')).length;")
        answer(ctx)
        if os.environ.get("ICECREAM_WEB_TRACE"):
            print(what, "answered", flush=True)
        time.sleep(0.3)
        asking = b.run("return Module._icecream_check_open() === 1;")
        check(asking == still_asking, f"{what}: expected the check {'still' if still_asking else 'no longer'} "
              f"asking, got {'asking' if asking else 'closed'}")
        check(b.run("return icecream.host.calls.filter((c) => c.endsWith('.getInstance')).length;") == backs,
              f"{what}: the game saw the answer as its own Back key")
        handles = b.call("GET", "/window/handles")
        links = b.run("return icecream.host.links;")
        if not opens:
            check(handles == [main] and links == [], f"{what}: expected nothing opened, got tabs {handles}, "
                  f"links {links}")
            continue
        check(len(handles) == 2 and links == [ctx.args.privacy_url], f"{what}: expected one new tab with "
              f"{ctx.args.privacy_url}, got tabs {handles}, links {links}")
        targets = b.cdp("Target.getTargets", {})["targetInfos"]
        opened = [t for t in targets if t["type"] == "page" and t.get("openerId")]
        check([t["url"] for t in opened] == [ctx.args.privacy_url] and not opened[0]["canAccessOpener"],
              f"{what}: expected one tab of {ctx.args.privacy_url} that cannot reach the game's page, got "
              f"{opened}")
        check(b.dump()["scene"] == "HelloWorld", "the game left the home screen")


# A browser without one of what the game needs: the script that takes it away before the page loads, and
# the page's own message.
MISSING_FEATURES = [
    ("WebAssembly", "delete window.WebAssembly;",
     "This browser cannot run the game: it has no WebAssembly. Please use an up-to-date browser."),
    ("WebAudio", "delete window.AudioContext; delete window.webkitAudioContext;",
     "This browser cannot play the game's sounds: it has no WebAudio. Please use an up-to-date browser."),
]


def case_missing_features(ctx):
    """Without WebAssembly or WebAudio the page says so plainly instead of starting the game."""
    b = ctx.browser
    for feature, script, message in MISSING_FEATURES:
        added = b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        b.open(ctx.url())
        shown = b.wait_for("const m = document.getElementById('message'); return getComputedStyle("
                           "document.getElementById('loading')).display !== 'none' && "
                           "!m.textContent.includes('loading') && m.textContent;", 10, f"the page without {feature}")
        check(shown == message, f"without {feature}: expected the message {message!r}, got {shown!r}")
        check(not b.run("return window.icecreamReady === true;"), f"without {feature}: the game started")
        b.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--case", required=True, choices=sorted(CASES))
    ap.add_argument("--site", required=True)
    ap.add_argument("--icecream", required=True)
    ap.add_argument("--metrics", required=True)
    ap.add_argument("--screenshots", default="", help="folder for the pictures chromium showed")
    ap.add_argument("--privacy-url", default="", help="the address the home screen's privacy link opens")
    args = ap.parse_args()
    return run_case(args, CASES[args.case])


def run_case(args, case):
    """Plays one case in a browser of its own; a console error or warning fails it too. Returns the exit status."""
    ctx = Context(args)
    try:
        case(ctx)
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
