#!/usr/bin/env python3
"""Writes the page's service worker (sw.js): the worker's script with the
list of the build's files and the SHA-256 of each, and a version made from
that list, so that any change of any file makes a new worker and a new
cache. Usage: offline_list.py OUT_DIR WORKER_SOURCE

The game's files are kept at the first visit; the stage editor's when it
is first opened (prover.data alone is some megabytes a game player never
needs)."""
import glob
import hashlib
import json
import os
import sys

GAME = ["index.html", "index.js", "index.wasm.gz", "index.data", "tovak-gothic.woff2",
        "IPA_Font_License.txt", "touch.js", "manifest.webmanifest", "icons/*.png", "media/*.mp3"]
EDITOR = ["editor.html", "editor/**/*", "prover.js", "prover.wasm", "prover.data", "prover-worker.js"]


def listed(out, patterns):
    files = {}
    for pattern in patterns:
        matches = sorted(glob.glob(os.path.join(out, pattern), recursive=True))
        if not matches and not any(c in pattern for c in "*?"):
            sys.exit(f"offline_list.py: {pattern}: not in {out}")
        for path in matches:
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    digest = hashlib.sha256(f.read()).hexdigest()
                files[os.path.relpath(path, out).replace(os.sep, "/")] = digest
    return files


def main(argv):
    if len(argv) != 2:
        sys.exit("usage: offline_list.py OUT_DIR WORKER_SOURCE")
    out, source = argv
    game, editor = listed(out, GAME), listed(out, EDITOR)
    whole = "".join(f"{name} {digest}\n" for name, digest in sorted({**game, **editor}.items()))
    build = {"version": hashlib.sha256(whole.encode()).hexdigest()[:16], "game": game, "editor": editor}
    with open(source, encoding="utf-8") as f:
        worker = f.read()
    text = "// Written by offline_list.py: the build's files and their SHA-256.\n" \
           f"self.TOVAK_BUILD = {json.dumps(build, indent=1, sort_keys=True)};\n\n{worker}"
    target = os.path.join(out, "sw.js")
    try:
        with open(target, encoding="utf-8") as f:
            if f.read() == text:
                return  # unchanged: the same worker, byte for byte
    except FileNotFoundError:
        pass
    with open(target + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main(sys.argv[1:])
