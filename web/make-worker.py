#!/usr/bin/env python3
"""Writes the page's service worker (sw.js) from its template, its cache named for the build: a hash of the
names and contents of every other file of the site, so any change to the page, the game, the font or a
picture makes a new cache and the old one is removed. Writes the file only when it changed.

    make-worker.py --template worker.js.in --site SITE_DIR [--core FILE]...

Each --core file (a path in the site) that the site has is kept when the worker is installed; the worker
also names every file of the site, so that it can keep the rest once the page has its first screen."""
import argparse
import hashlib
import json
import os
import sys

WORKER = "sw.js"
HASH_CHARS = 16
CHUNK = 1 << 20


def site_files(site):
    """Every file of the site but the worker, as paths from its top, in a steady order."""
    found = []
    for top, dirs, files in os.walk(site):
        dirs.sort()
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(top, name), site).replace(os.sep, "/")
            if rel != WORKER:
                found.append(rel)
    return found


def site_hash(site, files):
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(site, rel), "rb") as f:
            for block in iter(lambda: f.read(CHUNK), b""):
                digest.update(block)
    return digest.hexdigest()[:HASH_CHARS]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for name in ("template", "site"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--core", action="append", default=[])
    args = ap.parse_args()
    if not os.path.isdir(args.site) or not os.path.isfile(args.template):
        print(f"make-worker: no site at {args.site} or no template at {args.template}", file=sys.stderr)
        return 2
    # a file the site lacks (a build without the icon) would make the worker's installation fail
    core = [c for c in args.core if os.path.isfile(os.path.join(args.site, c))]
    with open(args.template, encoding="utf-8") as f:
        text = f.read()
    files = site_files(args.site)
    text = (text.replace("@VERSION@", site_hash(args.site, files))
            .replace("@CORE@", ", ".join(json.dumps(c) for c in core))
            .replace("@FILES@", json.dumps(files, separators=(",", ":"))))
    out = os.path.join(args.site, WORKER)
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
