#!/usr/bin/env python3
"""Cuts a font down to the characters the game can draw, as WOFF2.

Usage: subset_font.py FONT OUT SOURCE...

Keeps printable ASCII (the HUD's numbers and any formatted text) and every
other character that appears in the given sources (the game's texts, the
page's dialogs).
"""
import sys

from fontTools import subset


def cut(font, chars, out):
    """Writes `font` cut to `chars` as WOFF2 to `out`, a path or a file."""
    text = "".join(sorted(chars))
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # WOFF2: the same face Brotli-compressed, which every browser of the
    # page's age reads; it is on the way to the title, and the texts of two
    # languages make it bigger.
    options.flavor = "woff2"
    # No TrueType hinting programs: the browser smooths the outlines
    # itself, and the instructions were some 40 % of the cut face (48 kB
    # of WOFF2 down to 28 kB for the two languages' characters), all of it
    # on the way to the first title frame.
    options.hinting = False
    try:
        loaded = subset.load_font(font, options)
    except OSError as e:
        sys.exit(f"subset_font.py: {font}: {e.strerror or e}")
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(loaded)
    # A character of the texts that the face lacks would show as a box in
    # the page: the build stops instead, naming it.
    covered = set(chr(c) for c in loaded.getBestCmap())
    missing = sorted(c for c in chars if c not in covered and not c.isspace() and c.isprintable())
    if missing:
        sys.exit("subset_font.py: %s has no glyph for %s" % (font, " ".join("%s (U+%04X)" % (c, ord(c)) for c in missing)))
    subset.save_font(loaded, out, options)


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: subset_font.py FONT OUT SOURCE...")
    font, out, sources = argv[0], argv[1], argv[2:]
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sources:
        with open(path, encoding="utf-8") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F)
    cut(font, chars, out)


if __name__ == "__main__":
    main(sys.argv[1:])
