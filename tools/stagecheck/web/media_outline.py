#!/usr/bin/env python3
"""The outline of the game's pictures and sounds that the prover's browser
build packs in place of the files themselves.

Of a picture the prover needs its size and of a sound that it holds
samples; the pixels and the samples it never reads. Each file is checked
here whole, every PNG chunk against its checksum and every WAV chunk against
the file's length, so a damaged file in media/ stops the build with the
game's own words. What is written keeps the bytes the prover reads, as
they stand in the file:

  a PNG: its signature, its IHDR chunk and its IEND chunk, checksums and
         all (45 bytes);
  a WAV: its RIFF header, its "fmt " chunk and a "data" chunk holding the
         first sample frame.

The browser build checks these outlines as the game checks the files, so
one cut or damaged on its way to the page is refused in the same words.

  media_outline.py OUT_DIR FILE...
"""
import os
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class Refused(Exception):
    pass


def png_outline(data):
    if not data.startswith(PNG_SIGNATURE):
        raise Refused("not a picture that can be decoded (not a PNG file)")
    at = 8
    kept = {}
    while True:
        if len(data) - at < 12:
            raise Refused("file is cut short (it ends before the PNG's IEND chunk)")
        length, = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        name = kind.decode("latin-1")
        if length > len(data) - at - 12:
            raise Refused(f"file is cut short (inside the PNG's {name} chunk)")
        stored, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(data[at + 4:at + 8 + length]) != stored:
            raise Refused(f"file is damaged (the PNG's {name} chunk fails its checksum)")
        chunk = data[at:at + 12 + length]
        if at == 8 and kind != b"IHDR":
            raise Refused("not a picture that can be decoded (not a PNG file)")
        kept.setdefault(kind, chunk)
        if kind == b"IEND":
            break
        at += 12 + length
    if b"IDAT" not in kept:
        raise Refused("file holds no picture (no IDAT chunk)")
    return PNG_SIGNATURE + kept[b"IHDR"] + kept[b"IEND"]


def wav_outline(data):
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise Refused("not a WAV sound that can be decoded")
    fmt = None
    samples = None
    at = 12
    while at < len(data):
        if len(data) - at < 8:
            raise Refused("file is cut short (inside a chunk header of the WAV)")
        kind = data[at:at + 4]
        length, = struct.unpack("<I", data[at + 4:at + 8])
        if length > len(data) - at - 8:
            raise Refused(f"file is cut short (the WAV's '{kind.decode('latin-1')}' chunk holds "
                          f"{len(data) - at - 8} of {length} bytes)")
        body = data[at + 8:at + 8 + length]
        if kind == b"fmt " and length >= 16:
            fmt = data[at:at + 8 + length + (length & 1)]
        if kind == b"data" and samples is None:
            samples = body
        at += 8 + length + (length & 1)
    if fmt is None or not samples:
        raise Refused("WAV sound holds no samples")
    frame_bytes, = struct.unpack("<H", fmt[8 + 12:8 + 14])
    first = samples[:max(1, frame_bytes)]
    data_chunk = b"data" + struct.pack("<I", len(first)) + first + (b"\0" if len(first) & 1 else b"")
    body = b"WAVE" + fmt + data_chunk
    return b"RIFF" + struct.pack("<I", len(body)) + body


OUTLINES = {".png": png_outline, ".wav": wav_outline}


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    failed = False
    for path in argv[2:]:
        outline = OUTLINES.get(os.path.splitext(path)[1].lower())
        if not outline:
            continue
        with open(path, "rb") as f:
            data = f.read()
        try:
            kept = outline(data)
        except Refused as why:
            print(f"{path}: {why}", file=sys.stderr)
            failed = True
            continue
        with open(os.path.join(out_dir, os.path.basename(path)), "wb") as f:
            f.write(kept)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
