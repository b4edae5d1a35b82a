#!/usr/bin/env python3
"""Writes the page's shell (the HTML emcc fills with its script) with what
the start-up question needs before the game's code has come: the script
that shows it, its words in both languages from the game's own text
tables, the settings' bound, and a face cut to the characters of those
words and of the line under the canvas, inline. The page then asks at
once, from its first bytes, and lays out as it stays.

usage: question_shell.py SHELL QUESTION_JS TEXTS_JA TEXTS_EN INPUT_LIMITS FONT OUT
"""
import base64
import io
import json
import re
import sys

import limits_js
import subset_font

# The texts of the question and of the notice after it, by the names the
# game asks for them with.
NAMES = {"TEXT_ASK_CAPTION": "askCaption", "TEXT_ASK_WINDOWED": "askWindowed", "TEXT_YES": "yes",
         "TEXT_NO": "no", "TEXT_QUIT_CAPTION": "quitCaption", "TEXT_QUIT_HOW": "quitHow", "TEXT_OK": "ok"}


def texts_of(path):
    source = open(path, encoding="utf-8").read()
    found = {}
    for m in re.finditer(r'\{(TEXT_[A-Z0-9_]+),\s*"((?:[^"\\]|\\.)*)"\}', source):
        if m.group(1) not in NAMES:
            continue
        if "\\" in m.group(2):
            sys.exit(f"question_shell.py: {path}: {m.group(1)}: escapes in the question's words are not read here")
        found[NAMES[m.group(1)]] = m.group(2)
    missing = [name for name, key in NAMES.items() if key not in found]
    if missing:
        sys.exit(f"question_shell.py: {path}: no text for {', '.join(missing)}")
    return found


def fill(shell, marker, value):
    if marker not in shell:
        sys.exit(f"question_shell.py: the shell has no {marker}")
    return shell.replace(marker, value)


def main(argv):
    if len(argv) != 7:
        sys.exit(__doc__.strip().splitlines()[-1])
    shell_path, script_path, ja_path, en_path, limits_path, font, out = argv
    texts = {"ja": texts_of(ja_path), "en": texts_of(en_path)}
    limits = limits_js.read(limits_path)
    words = {"texts": texts, "settingsMaxBytes": limits["SETTINGS_FILE_MAX_BYTES"]}
    shell = open(shell_path, encoding="utf-8").read()
    script = open(script_path, encoding="utf-8").read()
    footer = re.search(r"<footer>(.*?)</footer>", shell, re.S)
    if not footer:
        sys.exit("question_shell.py: the shell has no <footer>")
    chars = {c for lang in texts.values() for text in lang.values() for c in text}
    chars.update(re.sub(r"<[^>]*>", "", footer.group(1)))
    face = io.BytesIO()
    subset_font.cut(font, chars, face)
    words["face"] = base64.b64encode(face.getvalue()).decode("ascii")
    shell = fill(shell, "{{{ QUESTION_SCRIPT }}}",
                 f"var TOVAK_QUESTION = {json.dumps(words, ensure_ascii=False)};\n{script}")
    with open(out, "w", encoding="utf-8") as f:
        f.write(shell)


if __name__ == "__main__":
    main(sys.argv[1:])
