#!/usr/bin/env python3
"""Puts the web page together: our page files, the generated pictures and sounds, the icon,
and a folder of picture headers (the first 24 bytes of every PNG: the engine reads sizes from them) and the
languages' catalogues that the game is built with. Copies only what changed; writes the stamp only when the headers changed."""
import argparse
import filecmp
import os
import shutil
import sys

PNG_HEADER_BYTES = 24


def copy_if_changed(src, dst):
    if os.path.exists(dst) and filecmp.cmp(src, dst, shallow=False):
        return False
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)
    return True


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return True


def asset_files(folder):
    """The asset files below `folder`, as paths relative to it: the shared ones and each language's (its
    catalogue and its pictures with words, in locale/)."""
    names = []
    for top, _, files in os.walk(folder):
        for f in files:
            names.append(os.path.relpath(os.path.join(top, f), folder))
    return sorted(names)


def built_in(src, name):
    """What of an asset file the game is built with: a picture's header (its size), a language's whole
    catalogue (the game reads its texts from it), nothing of a sound (the page's player fetches it)."""
    if name.endswith(".png"):
        with open(src, "rb") as f:
            return f.read(PNG_HEADER_BYTES)
    if name.endswith(".mo"):
        with open(src, "rb") as f:
            return f.read()
    return b""


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    for name in ("assets", "page", "site", "headers", "stamp"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--icon", default="")
    args = ap.parse_args()
    if not os.path.isdir(args.assets):
        print(f"make-site: no assets folder at {args.assets} (build the native game first)", file=sys.stderr)
        return 2
    for name in os.listdir(args.page):
        copy_if_changed(os.path.join(args.page, name), os.path.join(args.site, name))
    headers_changed = False
    for name in asset_files(args.assets):
        src = os.path.join(args.assets, name)
        copy_if_changed(src, os.path.join(args.site, "assets", name))
        headers_changed |= write_if_changed(os.path.join(args.headers, name), built_in(src, name))
    if args.icon and os.path.exists(args.icon):
        copy_if_changed(args.icon, os.path.join(args.site, "icon.png"))
    if headers_changed or not os.path.exists(args.stamp):
        write_if_changed(args.stamp, b"headers\n")
        os.utime(args.stamp)
    return 0


if __name__ == "__main__":
    sys.exit(main())
