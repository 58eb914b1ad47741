#!/usr/bin/env python3
"""Cuts the game's font down to the characters its texts can show, for the web page: every character of the
English texts (game/app/Texts.cpp), of every language's catalogue (the compiled .mo files the game reads) and
the printable ASCII any label can show (digits, punctuation, a path in a message). The glyphs keep their
outlines, hinting and advances, so a line is as wide as with the whole font. Fails (exit status 1) when the
font has no glyph for a character a text uses: a label would lose it without a word.

The desktop sets text at the advances FreeType's hinting gives; a browser measures the font's own advances.
Where the two, rounded to whole pixels, differ (the hinted 'u' at 33 pixels is 24, its own advance 23.49),
the page is told in a small table: {size: {character: hinted advance}}, for every size up to MAX_SIZE.

    font-subset.py --font FONT.ttf --texts Texts.cpp --catalogues DIR --out FONT.woff2 [--advances FILE.json]

Writes the outputs only when they changed. Needs Debian's python3-fonttools, python3-brotli (WOFF2) and,
for the table, python3-freetype."""
import argparse
import gettext
import io
import json
import math
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The row of a text: {Text::Name, "key", "English"} (the English may hold escapes such as \n).
TEXT_ROW = re.compile(r'\{\s*Text::\w+\s*,\s*"(?:[^"\\]|\\.)*"\s*,\s*"((?:[^"\\]|\\.)*)"\s*\}')
PRINTABLE_ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
FIRST_PRINTABLE = 0x20
# Label sizes the table covers, in pixels: the game's largest text at twice the design size, and room over.
MAX_SIZE = 200
FT_UNITS = 64  # FreeType's 26.6 fixed point


def unescape(literal):
    """A C++ string literal's text (the escapes our texts use: \\n, \\t, \\", \\\\ and UTF-8 bytes as they are)."""
    return literal.encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def english_texts(path):
    with open(path, encoding="utf-8") as f:
        return [unescape(m.group(1)) for m in TEXT_ROW.finditer(f.read())]


def catalogue_texts(path):
    """Every message of a compiled catalogue, original and translation (contexts are keys, never shown)."""
    with open(path, "rb") as f:
        catalogue = gettext.GNUTranslations(io.BytesIO(f.read()))
    texts = []
    # pylint: disable=protected-access
    for original, translation in catalogue._catalog.items():
        if isinstance(original, tuple):
            original = original[0]
        texts.append(original.split("\x04")[-1])
        texts.append(translation)
    return texts


def catalogues(folder):
    if not os.path.isdir(folder):
        return []
    return sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".mo"))


def wanted(sources):
    """{character: the first source that uses it}; control characters (line breaks) are never drawn."""
    chars = {}
    for source, texts in sources:
        for text in texts:
            for ch in text:
                if ord(ch) >= FIRST_PRINTABLE and ch not in chars:
                    chars[ch] = source
    return chars


def make_subset(font_path, chars):
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = True
    options.notdef_outline = True
    options.layout_features = []      # glyphs are set one by one at their own advances: no kerning, no ligatures
    options.name_IDs = ["*"]
    options.drop_tables += ["FFTM"]   # the font editor's time stamps: nothing a browser reads
    font = TTFont(font_path)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    out = io.BytesIO()
    subset.save_font(font, out, options)
    return out.getvalue()


def missing_glyphs(font_bytes, chars):
    cmap = TTFont(io.BytesIO(font_bytes)).getBestCmap()
    return sorted((ch for ch in chars if ord(ch) not in cmap), key=ord)


def hinted_advances(font_path, chars):
    """{size: {character: advance}} where FreeType's hinted advance is not the font's advance rounded."""
    import freetype  # pylint: disable=import-outside-toplevel  (only the table needs it)

    font = TTFont(font_path)
    cmap, metrics, units = font.getBestCmap(), font["hmtx"], font["head"].unitsPerEm
    face = freetype.Face(font_path)
    table = {}
    for size in range(1, MAX_SIZE + 1):
        face.set_char_size(size * FT_UNITS)
        for ch in sorted(chars):
            face.load_char(ch, freetype.FT_LOAD_DEFAULT)
            hinted = face.glyph.advance.x // FT_UNITS
            plain = math.floor(metrics[cmap[ord(ch)]][0] * size / units + 0.5)
            if hinted != plain:
                table.setdefault(str(size), {})[ch] = hinted
    return table


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--font", required=True)
    ap.add_argument("--texts", required=True, help="the C++ file of the English texts")
    ap.add_argument("--catalogues", required=True, help="the folder of the compiled catalogues (.mo)")
    ap.add_argument("--out", required=True)
    ap.add_argument("--advances", default="", help="where to write the table of hinted advances (JSON)")
    args = ap.parse_args()
    for path in (args.font, args.texts):
        if not os.path.isfile(path):
            print(f"font-subset: no file at {path}", file=sys.stderr)
            return 2
    english = english_texts(args.texts)
    if not english:
        print(f"font-subset: no texts found in {args.texts}", file=sys.stderr)
        return 2
    sources = [("printable ASCII", [PRINTABLE_ASCII]), (args.texts, english)]
    sources += [(path, catalogue_texts(path)) for path in catalogues(args.catalogues)]
    chars = wanted(sources)
    data = make_subset(args.font, chars)
    missing = missing_glyphs(data, chars)
    if missing:
        for ch in missing:
            print(f"font-subset: {os.path.basename(args.font)} has no glyph for U+{ord(ch):04X} '{ch}' "
                  f"(used in {chars[ch]})", file=sys.stderr)
        return 1
    if write_if_changed(args.out, data):
        print(f"font-subset: {len(chars)} characters, {len(data)} bytes ({os.path.getsize(args.font)} in the "
              "whole font)")
    if args.advances:
        table = hinted_advances(args.font, chars)
        write_if_changed(args.advances, json.dumps(table, ensure_ascii=False, sort_keys=True).encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
