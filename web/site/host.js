// The page's side of the game: loading with a progress bar, the canvas the game draws on, the font the
// labels are measured with, WebAudio, the browser's storage for the settings, the page's events, and the
// host object that answers the game's host calls.
"use strict";

const FONT_FILE = "/fonts/DejaVuSans-Bold.ttf";
// The same font as the engine's stock font: labels made outside a scene (the grown-up check's) ask for it.
const STOCK_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const isGameFont = (file) => file === FONT_FILE || file === STOCK_FONT_FILE;
const FONT_URL = FONT_FILE.slice(1).replace(/\.ttf$/, ".woff2");  // the font cut to the game's characters
const ADVANCES_URL = FONT_FILE.slice(1).replace(/\.ttf$/, ".json"); // {size: {glyph: the desktop's advance}}
const FONT_FAMILY = "IcecreamGameFont";
const WASM_URL = "icecream.wasm";
const POINTER = { down: 0, move: 1, up: 2, cancel: 3 };

const page = {
  canvas: document.getElementById("game"),
  loading: document.getElementById("loading"),
  message: document.getElementById("message"),
  fill: document.getElementById("fill"),
  errors: [],
};

function fail(text) {
  page.message.textContent = text;
  page.loading.style.display = "flex";
  document.getElementById("bar").style.display = "none";
}

// --- drawing ----------------------------------------------------------------------------------------------
const canvasDraw = {
  ctx: page.canvas.getContext("2d", { alpha: false }),
  pictures: [],          // by page id: Image
  waiting: 0,            // pictures still loading
  frames: 0,             // frames drawn
  frameTimes: [],        // ms each animation frame took: the game's steps, the walk and the drawing
  firstFrameAt: 0,       // ms from the navigation to the first frame drawn
  picture(id, url) {
    const img = new Image();
    this.waiting++;
    img.onload = () => this.waiting--;
    img.onerror = () => { this.waiting--; console.warn("icecream: cannot load " + url); };
    img.src = url;
    this.pictures[id] = img;
  },
  // A picture the game made in memory: w x h RGBA pixels, `pitch` bytes a row.
  pixels(id, w, h, pitch, rows) {
    const c = document.createElement("canvas");
    c.width = w;
    c.height = h;
    const data = new ImageData(w, h);
    for (let y = 0; y < h; y++) data.data.set(rows.subarray(y * pitch, y * pitch + w * 4), y * w * 4);
    c.getContext("2d").putImageData(data, 0, 0);
    this.pictures[id] = c;
  },
  begin(w, h) {
    const ctx = this.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, w, h);
  },
  // A picture of w x h pixels through the transform (a..f) that puts it on its quad; `rows` 1 or 2 stretch
  // only its first or last row over it (a backdrop's edge carried into a band). A whole picture drawn unturned
  // at its own size, or at the same size as in the frame before, is drawn at whole pixels, itself or from a
  // copy scaled once: filtering a scaled or half-pixel-placed picture every frame is most of a frame's cost.
  image(id, a, b, c, d, e, f, w, h, alpha, rows) {
    const img = this.pictures[id];
    if (!img || (img instanceof HTMLImageElement && (!img.complete || img.naturalWidth === 0))) return;
    const ctx = this.ctx;
    ctx.globalAlpha = alpha;
    const width = Math.round(a * w), height = Math.round(d * h);
    const steady = !rows && b === 0 && c === 0 && a > 0 && d > 0;
    const copy = steady ? this.scaledCopy(id, img, w, h, width, height) : null;
    if (copy) {
      ctx.setTransform(1, 0, 0, 1, Math.round(e), Math.round(f));
      ctx.drawImage(copy, 0, 0, width, height);
      return;
    }
    ctx.setTransform(a, b, c, d, e, f);
    if (rows) ctx.drawImage(img, 0, rows === 1 ? 0 : img.naturalHeight - 1, img.naturalWidth, 1, 0, 0, w, h);
    else ctx.drawImage(img, 0, 0, w, h);
  },
  scaled: new Map(),     // page id -> { width, height, frame, canvas }: the picture at its drawn size
  scaledCopy(id, img, w, h, width, height) {
    if (width === w && height === h) return img;
    let entry = this.scaled.get(id);
    if (!entry || entry.width !== width || entry.height !== height || entry.img !== img) {
      entry = { width, height, img, frame: this.frames, canvas: null };
      this.scaled.set(id, entry);
      return null;          // a size seen once may be a scale being animated
    }
    if (!entry.canvas && entry.frame < this.frames) {
      entry.canvas = new OffscreenCanvas(width, height);
      entry.canvas.getContext("2d").drawImage(img, 0, 0, width, height);
    }
    return entry.canvas;
  },
  // A label line set at `points` pixels, glyph by glyph at the whole-pixel advances it was measured with.
  text(text, points, rgb, a, b, c, d, e, f, alpha) {
    const ctx = this.ctx;
    ctx.globalAlpha = alpha;
    ctx.setTransform(a, b, c, d, e, f);
    ctx.font = points + "px " + FONT_FAMILY;
    ctx.fillStyle = "#" + rgb.toString(16).padStart(6, "0");
    ctx.textBaseline = "alphabetic";
    const baseline = fonts.ascent(points);
    let x = 0;
    for (const glyph of text) {
      ctx.fillText(glyph, x, baseline);
      x += fonts.advance(points, glyph);
    }
  },
  fade(darkness) {
    if (darkness <= 0) return;
    const ctx = this.ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = darkness;
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, page.canvas.width, page.canvas.height);
  },
  end() {
    if (this.frames++ === 0) {
      this.firstFrameAt = performance.now();
      setTimeout(() => offline.start(), 0);
    }
  },
  frameTime(ms) {
    this.frameTimes.push(ms);
    if (this.frameTimes.length > 100000) this.frameTimes.length = 0;
  },
};

// --- text metrics: the game's font measured as the desktop measures it: each glyph's advance rounded to whole
// pixels, no kerning, and the line skip the font's ascent plus descent rounded up ------------------------------
const fonts = {
  ctx: document.createElement("canvas").getContext("2d"),
  advances: new Map(),   // size + "|" + glyph -> whole pixels
  hinted: {},            // {size: {glyph: pixels}}: where the desktop's hinting rounds an advance otherwise
  unitsPerEm: 2048,      // measured at this size, the font's own units come out whole
  vertical: null,        // { ascent, descent } in font units
  advance(size, glyph) {
    const key = size + "|" + glyph;
    let w = this.advances.get(key);
    if (w === undefined) {
      this.ctx.font = size + "px " + FONT_FAMILY;
      const hinted = this.hinted[size];
      w = hinted && hinted[glyph] !== undefined ? hinted[glyph] : Math.round(this.ctx.measureText(glyph).width);
      this.advances.set(key, w);
    }
    return w;
  },
  units() {
    if (!this.vertical) {
      this.ctx.font = this.unitsPerEm + "px " + FONT_FAMILY;
      const m = this.ctx.measureText("H");
      this.vertical = { ascent: m.fontBoundingBoxAscent, descent: m.fontBoundingBoxDescent };
    }
    return this.vertical;
  },
  // The width the desktop gives a line: from the leftmost ink or origin to the rightmost ink or advance, the
  // glyphs placed at whole-pixel advances; a last glyph whose ink overhangs its advance widens the line.
  width(file, size, text) {
    if (!isGameFont(file)) return -1;
    const glyphs = [...text];
    if (glyphs.length === 0) return 0;
    this.ctx.font = size + "px " + FONT_FAMILY;
    let x = 0, right = 0;
    for (const glyph of glyphs) {
      const adv = this.advance(size, glyph);
      const ink = glyph.trim() ? Math.ceil(this.ctx.measureText(glyph).actualBoundingBoxRight) : 0;
      right = Math.max(right, x + Math.max(adv, ink));
      x += adv;
    }
    const first = this.ctx.measureText(glyphs[0]).actualBoundingBoxLeft;
    const left = glyphs[0].trim() && first > 0 ? Math.ceil(first) : 0;
    return right + left;
  },
  lineSkip(file, size) {
    if (!isGameFont(file)) return -1;
    const v = this.units();
    return Math.ceil(size * (v.ascent + v.descent) / this.unitsPerEm);
  },
  ascent(size) { return Math.ceil(size * this.units().ascent / this.unitsPerEm); },
  // Pixel height of a rasterised line: ascent and descent, each rounded up.
  height(size) { return this.ascent(size) + Math.ceil(size * this.units().descent / this.unitsPerEm); },
};

// --- sound: WebAudio, started on the first touch as browsers ask --------------------------------------------
const audio = {
  context: null,
  buffers: new Map(),    // path -> Promise of AudioBuffer
  channels: new Map(),   // id -> { source, gain }
  nextChannel: 1,
  music: null,           // { source, gain, path, loop, volume }
  musicVolume: 1,
  started: 0,            // effects started, for the tests
  open() {
    const Context = window.AudioContext || window.webkitAudioContext;
    this.context = new Context();
  },
  url(path) { return path.replace(/^\//, ""); },
  buffer(path) {
    if (!this.buffers.has(path)) {
      this.buffers.set(path, fetch(this.url(path))
        .then((r) => r.arrayBuffer())
        .then((bytes) => this.context.decodeAudioData(bytes))
        .catch(() => null));
    }
    return this.buffers.get(path);
  },
  load(path) { this.buffer(path); },
  unload(path) { this.buffers.delete(path); },
  start(path, loop, volume, pan, onStarted) {
    this.buffer(path).then((buffer) => {
      if (!buffer) return;
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      const gain = this.context.createGain();
      gain.gain.value = volume;
      let last = gain;
      if (this.context.createStereoPanner) {
        const panner = this.context.createStereoPanner();
        panner.pan.value = pan;
        gain.connect(panner);
        last = panner;
      }
      source.connect(gain);
      last.connect(this.context.destination);
      source.start();
      onStarted({ source, gain });
    });
  },
  play(path, loop, volume, pan) {
    const id = this.nextChannel++;
    this.started++;
    const entry = { source: null, gain: null, paused: false, volume };
    this.channels.set(id, entry);
    this.start(path, loop, volume, pan, (node) => {
      if (!this.channels.has(id)) { node.source.stop(); return; }
      Object.assign(entry, node);
      node.gain.gain.value = entry.paused ? 0 : entry.volume;
      node.source.onended = () => this.channels.delete(id);
    });
    return id;
  },
  // op: 0 stop, 1 pause, 2 resume, 3 volume
  channel(op, id, volume) {
    const entry = this.channels.get(id);
    if (!entry) return;
    if (op === 0) {
      if (entry.source) entry.source.stop();
      this.channels.delete(id);
      return;
    }
    if (op === 1) entry.paused = true;
    if (op === 2) entry.paused = false;
    if (op === 3) entry.volume = volume;
    if (entry.gain) entry.gain.gain.value = entry.paused ? 0 : entry.volume;
  },
  // op: 0 play, 1 stop, 2 pause, 3 resume, 4 volume
  musicOp(op, path, loop, volume) {
    if (op === 0) {
      this.musicOp(1);
      const music = { source: null, gain: null, path, loop, paused: false };
      this.music = music;
      this.start(path, loop, this.musicVolume, 0, (node) => {
        if (this.music !== music) { node.source.stop(); return; }
        Object.assign(music, node);
        node.gain.gain.value = music.paused ? 0 : this.musicVolume;
      });
      return true;
    }
    if (op === 1) {
      if (this.music && this.music.source) this.music.source.stop();
      this.music = null;
      return true;
    }
    if (op === 4) this.musicVolume = volume;
    if (this.music) {
      if (op === 2) this.music.paused = true;
      if (op === 3) this.music.paused = false;
      if (this.music.gain) this.music.gain.gain.value = this.music.paused ? 0 : this.musicVolume;
    }
    return true;
  },
  // What is heard now: the music's gain and the effects still sounding (for the tests).
  state() {
    const m = this.music;
    const musicGain = m && m.gain && !m.paused ? m.gain.gain.value : 0;
    let loud = 0;
    for (const e of this.channels.values()) if (!e.paused && e.volume > 0) loud++;
    return { musicGain, musicPlaying: !!(m && !m.paused), effectsSounding: loud, effectsStarted: this.started,
             context: this.context ? this.context.state : "none" };
  },
};
audio.music = null;

// --- the host object: the game's host calls are logged ----------------------------------------------------
const host = {
  calls: [],
  call(cls, method) {
    this.calls.push(cls + "." + method);
    console.log("host: " + method + " (" + cls + ")");
  },
  storeSettings() {
    Module.FS.syncfs(false, (err) => { if (err) console.warn("icecream: settings not stored: " + err); });
  },
  // The game's grown-up check was passed (it held the finger that is still within the browser's few
  // seconds of user activation): the address opens in a tab of its own, with no way back to this page.
  links: [],
  openLink(url) {
    this.links.push(url);
    window.open(url, "_blank", "noopener,noreferrer");
  },
};

// --- offline: after the first frame, a service worker keeps every file the page fetches ---------------------
const offline = {
  pending: [],           // URLs fetched without the worker, until it looks after the page
  kept: 0,               // files in the worker's cache, as it last said
  asked: false,          // whether the worker was asked to keep every file
  watch() {
    if (!("serviceWorker" in navigator)) return;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (!e.workerStart) this.pending.push(e.name);
      this.flush();
    }).observe({ type: "resource", buffered: true });
  },
  start() {
    if (!("serviceWorker" in navigator)) return;
    this.pending.push(location.href);
    navigator.serviceWorker.addEventListener("controllerchange", () => this.flush());
    navigator.serviceWorker.register("sw.js").then(() => this.flush())
      .catch((err) => console.info("icecream: plays online only (" + err.message + ")"));
  },
  everything: false,      // whether the worker holds every file the page can need
  flush() {
    const worker = navigator.serviceWorker.controller;
    if (!worker || this.pending.length === 0) return;
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => {
      this.kept = e.data.kept;
      if (!this.asked) this.keepEverything(worker);
    };
    worker.postMessage({ keep: this.pending.splice(0) }, [channel.port2]);
  },
  // Once the first screen's files are kept, the worker fetches the rest of the site in the background.
  keepEverything(worker) {
    this.asked = true;
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => { this.everything = e.data.everything === true; };
    worker.postMessage({ everything: true }, [channel.port2]);
  },
};

// --- the page's events --------------------------------------------------------------------------------------
function canvasPoint(e) {
  const r = page.canvas.getBoundingClientRect();
  return [(e.clientX - r.left) * page.canvas.width / r.width, (e.clientY - r.top) * page.canvas.height / r.height];
}

function resizeCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(page.canvas.clientWidth * ratio));
  const h = Math.max(1, Math.round(page.canvas.clientHeight * ratio));
  if (w === page.canvas.width && h === page.canvas.height) return false;
  page.canvas.width = w;
  page.canvas.height = h;
  return true;
}

function listen() {
  let finger = null;
  const send = (kind, e) => {
    const [x, y] = canvasPoint(e);
    Module._icecream_pointer(kind, x, y);
  };
  page.canvas.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    if (audio.context && audio.context.state !== "running") audio.context.resume();
    if (finger !== null) return;       // one finger plays; the others are ignored
    finger = e.pointerId;
    page.canvas.setPointerCapture(e.pointerId);
    send(POINTER.down, e);
  });
  page.canvas.addEventListener("pointermove", (e) => { if (e.pointerId === finger) send(POINTER.move, e); });
  page.canvas.addEventListener("pointerup", (e) => {
    if (e.pointerId !== finger) return;
    finger = null;
    send(POINTER.up, e);
  });
  page.canvas.addEventListener("pointercancel", (e) => {
    if (e.pointerId !== finger) return;
    finger = null;
    send(POINTER.cancel, e);
  });
  page.canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  window.addEventListener("keyup", (e) => { if (e.key === "Escape") Module._icecream_back(); });
  // The browser's Back is the Back key: one page of history is kept in hand and put back each time.
  history.pushState({ game: true }, "");
  window.addEventListener("popstate", () => { history.pushState({ game: true }, ""); Module._icecream_back(); });
  document.addEventListener("visibilitychange", () => Module._icecream_visible(document.hidden ? 0 : 1));
  const resized = () => { if (resizeCanvas()) Module._icecream_resize(page.canvas.width, page.canvas.height); };
  window.addEventListener("resize", resized);
  window.addEventListener("orientationchange", resized);
}

// --- loading -----------------------------------------------------------------------------------------------
async function fetchWithProgress(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(url + ": " + response.status);
  const total = Number(response.headers.get("Content-Length")) || 0;
  const reader = response.body.getReader();
  const parts = [];
  let got = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    got += value.length;
    if (total) page.fill.style.width = Math.min(100, 100 * got / total) + "%";
  }
  const bytes = new Uint8Array(got);
  let at = 0;
  for (const p of parts) { bytes.set(p, at); at += p.length; }
  return bytes;
}

function mountStorage() {
  return new Promise((resolve) => {
    Module.FS.mkdir("/save");
    Module.FS.mount(Module.IDBFS, {}, "/save");
    Module.FS.syncfs(true, (err) => {
      if (err) console.warn("icecream: no stored settings: " + err);
      resolve();
    });
  });
}

var Module = {
  icecreamCanvas: canvasDraw,
  icecreamFonts: fonts,
  icecreamAudio: null,
  icecreamHost: host,
  noInitialRun: true,
  print: (text) => console.log(text),
  printErr: (text) => console.log(text),    // the engine's log lines; the dump keeps them too
  instantiateWasm(imports, done) {
    fetchWithProgress(WASM_URL)
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => done(result.instance))
      .catch((err) => fail("The game could not be loaded (" + err.message + ")."));
    return {};
  },
  onRuntimeInitialized() {
    Module.IDBFS = IDBFS;
    const advances = fetch(ADVANCES_URL).then((r) => r.ok ? r.json() : Promise.reject(new Error(ADVANCES_URL)));
    Promise.all([mountStorage(), new FontFace(FONT_FAMILY, "url(" + FONT_URL + ")").load(), advances])
      .then(([, face, hinted]) => {
        document.fonts.add(face);
        fonts.hinted = hinted;
        resizeCanvas();
        listen();
        // ?steps=manual: the game steps only when told (the browser tests compare frames with the desktop's)
        const manual = new URLSearchParams(location.search).get("steps") === "manual";
        Module._icecream_start(page.canvas.width, page.canvas.height, manual ? 1 : 0);
        page.loading.style.display = "none";
        window.icecreamReady = true;
      })
      .catch((err) => fail("The game could not start (" + err.message + ")."));
  },
};

(function load() {
  if (typeof WebAssembly !== "object") {
    fail("This browser cannot run the game: it has no WebAssembly. Please use an up-to-date browser.");
    return;
  }
  if (!(window.AudioContext || window.webkitAudioContext)) {
    fail("This browser cannot play the game's sounds: it has no WebAudio. Please use an up-to-date browser.");
    return;
  }
  audio.open();
  audio.music = null;
  Module.icecreamAudio = {
    load: (p) => audio.load(p), unload: (p) => audio.unload(p),
    play: (p, loop, v, pan) => audio.play(p, loop, v, pan),
    channel: (op, id, v) => audio.channel(op, id, v),
    music: (op, p, loop, v) => audio.musicOp(op, p, loop, v),
  };
  window.icecream = { audio, host, canvas: canvasDraw, fonts, offline, errors: page.errors };
  offline.watch();
  const script = document.createElement("script");
  script.src = "icecream.js";
  script.onerror = () => fail("The game could not be loaded.");
  document.body.appendChild(script);
})();
