#!/usr/bin/env python3
"""What the web page costs and keeps: the bytes the first screen loads, the font cut to the game's characters
(label lines as wide as the desktop's in every language; a character without a glyph fails the build), and
the game played again from the service worker's cache with the server gone. Each case is one ctest test
(label `web`); every browser case also fails on a console error or warning."""
import argparse
import json
import os
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_web  # noqa: E402
from test_web import FLAVOURS, check  # noqa: E402

# The most the page may fetch before its home screen is drawn (bytes on the wire: python's server does not
# compress).
FIRST_SCREEN_BYTES = 1_500_000
# The home screen drawn offline may leave at most this share more of the canvas black than online (the
# canvas's bars beside the 4:3 view are black in both).
MORE_BLACK_SHARE = 0.01

HOME_SCENE = "HelloWorld"
KITCHEN_SCENE = "IceCreamMakerClass1"
SCENE_IS = "return JSON.parse(UTF8ToString(Module._icecream_dump())).scene === '%s'"

# Every byte the page fetched so far, as the browser's resource timing tells it: on the wire where the
# browser knows it (headers included), else the body as it came.
FETCHED_SCRIPT = """
const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
return entries.map((e) => [e.name, Math.max(e.transferSize, e.encodedBodySize)]);
"""

# The same-origin files the page has used that no cache of the page's worker holds.
UNCACHED_SCRIPT = """
const done = arguments[arguments.length - 1];
const urls = [location.href, ...performance.getEntriesByType('resource').map((e) => e.name)]
  .filter((u) => new URL(u).origin === location.origin);
Promise.all(urls.map((u) => caches.match(u, {ignoreSearch: true}).then((hit) => hit ? null : u)))
  .then((missing) => done(missing.filter((u) => u)));
"""

# The site's files (arguments[0]) that a page showing its pictures at the density of those it has kept
# lacks in the worker's cache: a picture of the other density is not wanted.
UNKEPT_FILES_SCRIPT = """
const [files, done] = [arguments[0], arguments[arguments.length - 1]];
(async () => {
  const held = new Set();
  for (const name of await caches.keys())
    for (const r of await (await caches.open(name)).keys()) held.add(r.url.split('?')[0]);
  const twice = [...held].some((u) => u.endsWith('@2x.png'));
  const twins = new Set(files.filter((f) => f.endsWith('@2x.png')).map((f) => f.slice(0, -7) + '.png'));
  const wanted = (f) => f.endsWith('@2x.png') ? twice : !(twice && twins.has(f));
  done(files.filter(wanted).map((f) => new URL(f, location.href).href).filter((u) => !held.has(u)));
})();
"""

# Share of the canvas's pixels that are black, and whether every picture the game asked for has loaded.
CANVAS_SCRIPT = """
const game = document.getElementById('game');
const c = document.createElement('canvas');
c.width = game.width; c.height = game.height;
const ctx = c.getContext('2d', {willReadFrequently: true});
ctx.drawImage(game, 0, 0);
const d = ctx.getImageData(0, 0, c.width, c.height).data;
let black = 0;
for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] === 0) black++;
const broken = icecream.canvas.pictures.filter((p) => p && p.complete && p.naturalWidth === 0).map((p) => p.src);
return {black: black / (d.length / 4), broken};
"""


def wait_scene(b, scene, timeout=15):
    b.wait_for(SCENE_IS % scene, timeout, f"the scene {scene}")


def wait_pictures(b):
    b.wait_for("return icecream.canvas.waiting === 0", 30, "the pictures to load")
    b.run_async("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));")


def home_drawn(b, url):
    """Opens the page and waits until its home screen is drawn with every picture it asked for."""
    b.start_game(url)
    wait_scene(b, HOME_SCENE)
    wait_pictures(b)


def case_first_screen_bytes(ctx):
    """The first visit fetches at most FIRST_SCREEN_BYTES until the home screen is drawn."""
    b = ctx.browser
    home_drawn(b, ctx.url())
    fetched = b.run(FETCHED_SCRIPT)
    total = sum(size for _, size in fetched)
    biggest = sorted(fetched, key=lambda e: -e[1])[:5]
    print(f"first screen: {total} bytes in {len(fetched)} files; the largest: " +
          ", ".join(f"{os.path.basename(name)} {size}" for name, size in biggest))
    check(total <= FIRST_SCREEN_BYTES, f"the first screen fetched {total} bytes, expected at most "
          f"{FIRST_SCREEN_BYTES}")
    fonts = sorted(os.path.basename(name) for name, _ in fetched if "/fonts/" in name)
    check([f for f in fonts if not f.endswith(".json")] == ["DejaVuSans-Bold.woff2"],
          f"expected the page to fetch the cut font alone, got {fonts}")


def seen_label_lines(ctx, language, flavour_id):
    """The label lines of a whole autoplayed game in `language` (a catalogue's name; the browser asks for it
    first)."""
    b = ctx.browser
    tag = language.replace("_", "-")
    script = b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": (
        f"Object.defineProperty(navigator, 'languages', {{get: () => ['{tag}', 'en-US']}});")})
    try:
        b.start_game(ctx.url("?steps=manual"))
    finally:
        b.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
    check(b.run("return Module._icecream_autoplay(arguments[0], 0);", flavour_id) == 0,
          f"{language}: the autoplayer failed")
    spoken = b.dump().get("language")
    check(spoken == language, f"the page asked for {tag} speaks {spoken!r}")
    return json.loads(b.run("return UTF8ToString(Module._icecream_seen_labels());"))


def languages(site):
    folder = os.path.join(site, "assets", "locale")
    return sorted(n[:-3] for n in os.listdir(folder) if n.endswith(".mo"))


def case_label_widths_languages(ctx):
    """In every language of the game, every label line of a whole autoplayed game of each flavour is as wide
    and as high with the page's cut font as with the whole font on the desktop."""
    ctx.manual_page()
    lines = []
    for language in languages(ctx.args.site):
        for fid in FLAVOURS.values():
            lines += [(language, *line) for line in seen_label_lines(ctx, language, fid)]
    stdin = "".join(f"{size}\t{text}\n" for _, _, size, text, _, _ in lines)
    out = subprocess.run([ctx.args.metrics], input=stdin, capture_output=True, text=True, check=True).stdout
    wrong = []
    for (language, name, size, text, width, height), row in zip(lines, out.splitlines()):
        native_width, native_height = (float(v) for v in row.split("\t"))
        if (width, height) != (native_width, native_height):
            wrong.append(f"{language} {name} '{text}' at {size}: page {width} x {height}, desktop "
                         f"{native_width} x {native_height}")
    print(f"{len(lines)} label lines compared in {len(languages(ctx.args.site))} languages")
    check(len(lines) > 0, "no label lines found")
    check(not wrong, "label lines differ from the desktop's:\n" + "\n".join(wrong))


def server_gone(port):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) != 0


def home_picture(b, when):
    """The home screen's share of black pixels; fails on a picture that did not load."""
    drawn = b.run(CANVAS_SCRIPT)
    check(not drawn["broken"], f"{when}: pictures that did not load: {drawn['broken'][:5]}")
    return drawn["black"]


def case_offline(ctx):
    """Loaded once and played to the kitchen, the page is loaded again with its server stopped: the home
    screen is drawn whole from the worker's cache, a touch on Play opens the kitchen, and every file of the
    site at the page's density is in the cache."""
    b = ctx.browser
    home_drawn(b, ctx.url())
    b.wait_for("return navigator.serviceWorker.controller !== null && icecream.offline.kept > 0", 15,
               "the service worker to look after the page")
    b.wait_home_alive()
    online_black = home_picture(b, "online")
    b.tap(ctx.node_centre_css("playButton"), "touch")
    wait_scene(b, KITCHEN_SCENE)
    wait_pictures(b)
    deadline = time.time() + 15
    while (missing := b.run_async(UNCACHED_SCRIPT)) and time.time() < deadline:
        time.sleep(0.1)
    check(not missing, f"files the worker did not keep: {missing[:5]}")
    b.wait_for("return icecream.offline.everything", 60, "the worker to keep the whole site")
    port = ctx.server.httpd.server_address[1]
    ctx.server.httpd.shutdown()
    ctx.server.httpd.server_close()
    check(server_gone(port), "the server still answers")
    home_drawn(b, ctx.url())
    b.wait_home_alive()
    ctx.save_screenshot("web-offline-home.png")
    offline_black = home_picture(b, "offline")
    check(offline_black <= online_black + MORE_BLACK_SHARE, f"offline, {offline_black * 100:.1f}% of the home "
          f"screen is black, online {online_black * 100:.1f}%")
    b.tap(ctx.node_centre_css("playButton"), "touch")
    wait_scene(b, KITCHEN_SCENE)
    wait_pictures(b)
    # what the page never fetched online (the later steps, the decoration's lists) is kept too
    unkept = b.run_async(UNKEPT_FILES_SCRIPT, site_files(ctx.args.site))
    check(not unkept, f"{len(unkept)} files of the site are not kept for offline play: {unkept[:5]}")


def site_files(site):
    """Every file of the built site but its worker, as paths from the site's top."""
    found = []
    for top, _, files in os.walk(site):
        found += [os.path.relpath(os.path.join(top, f), site).replace(os.sep, "/") for f in files]
    return sorted(f for f in found if f != "sw.js")


BROWSER_CASES = {"first_screen_bytes": case_first_screen_bytes,
                 "label_widths_languages": case_label_widths_languages, "offline": case_offline}

# The font cutter against catalogues of one text each: (what, text, expected exit status, expected in its
# error output).
FONT_CASES = [
    ("accents and Cyrillic the font has", "Glace à la pêche, мороженое", 0, ""),
    ("a character the font has no glyph for", "冰淇淋", 1, "U+51B0"),
    ("an emoji", "Ice cream \U0001F366", 1, "U+1F366"),
]


def catalogue(folder, text):
    po = os.path.join(folder, "xx.po")
    with open(po, "w", encoding="utf-8") as f:
        f.write('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                f'msgctxt "home.privacy"\nmsgid "Privacy Policy"\nmsgstr "{text}"\n')
    subprocess.run(["msgfmt", "-o", os.path.join(folder, "xx.mo"), po], check=True)
    os.remove(po)


def font_cases(args):
    """The font cutter keeps every character a catalogue uses and fails on one the font cannot draw."""
    failures = []
    for what, text, status, message in FONT_CASES:
        with tempfile.TemporaryDirectory() as tmp:
            catalogue(tmp, text)
            out = os.path.join(tmp, "font.woff2")
            run = subprocess.run([args.python, args.cutter, "--font", args.font, "--texts", args.texts,
                                  "--catalogues", tmp, "--out", out], capture_output=True, text=True)
            if run.returncode != status or message not in run.stderr:
                failures.append(f"{what}: expected exit {status} naming '{message}', got {run.returncode}: "
                                f"{run.stderr.strip()}")
                continue
            if status == 0:
                missing = subprocess.run([args.python, "-c", (
                    "import sys\nfrom fontTools.ttLib import TTFont\ncmap = TTFont(sys.argv[1]).getBestCmap()\n"
                    "print(''.join(c for c in sys.argv[2] if ord(c) not in cmap))"), out, text],
                    capture_output=True, text=True, check=True).stdout.strip()
                if missing:
                    failures.append(f"{what}: the cut font lacks '{missing}'")
            elif os.path.exists(out):
                failures.append(f"{what}: a font was written although a glyph is missing")
    for f in failures:
        print(f"FAIL font: {f}", file=sys.stderr)
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--case", required=True, choices=sorted(BROWSER_CASES) + ["font_cutter"])
    ap.add_argument("--site")
    ap.add_argument("--icecream")
    ap.add_argument("--metrics")
    ap.add_argument("--screenshots", default="")
    for name in ("python", "cutter", "font", "texts"):
        ap.add_argument("--" + name, help="the font cutter's case: its interpreter, script, font and texts")
    args = ap.parse_args()
    if args.case == "font_cutter":
        return font_cases(args)
    return test_web.run_case(args, BROWSER_CASES[args.case])


if __name__ == "__main__":
    sys.exit(main())
