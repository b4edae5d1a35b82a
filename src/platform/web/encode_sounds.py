#!/usr/bin/env python3
"""Makes the page's MP3 copies of the game's WAV sounds, and their list.

Usage: encode_sounds.py LAME OUT_FOLDER LIST_JS GAME_FOLDER WAV...

Each WAV becomes OUT_FOLDER/NAME.mp3 (the WAVs stay the desktop game's
data, untouched); OUT_FOLDER is GAME_FOLDER in the page's folder, so the
page finds the copy of GAME_FOLDER/NAME.wav at GAME_FOLDER/NAME.mp3.
LIST_JS is a script for the page that says, for each game path, what its
copy must hold: its bytes and CRC-32, so a cut or damaged download is told
apart from a good one, and the samples of the WAV and of the whole MP3
stream, so the page can cut the encoder's delay and padding off and loop
the sound without a gap.
"""
import json
import os
import subprocess
import sys
import zlib

# lame's encoder delay (576 samples) and the standard decoder's (528 + 1):
# the WAV's first sample is this far into what a decoder gives. With no
# LAME tag written (-t), no browser knows to cut it, so the page does.
DELAY = 576 + 529

# Mono: the music loops through every stage, so it gets the most; voices
# and effects are short and lose nothing audible at less. Stereo: joint
# stereo at a little more.
MUSIC_KBPS = {1: 64, 2: 96}
OTHER_KBPS = {1: 48, 2: 64}

MPEG_RATES = {44100: 1, 48000: 1, 32000: 1, 22050: 2, 24000: 2, 16000: 2, 11025: 25, 12000: 25, 8000: 25}
LAYER3_KBPS = {
    1: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
    2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
}
RATE_TABLE = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}


def fail(path, why):
    sys.exit(f"encode_sounds.py: {path}: {why}")


def wav_format(path):
    """(channels, rate, samples) of a RIFF WAVE file."""
    with open(path, "rb") as f:
        b = f.read()
    if len(b) < 12 or b[0:4] != b"RIFF" or b[8:12] != b"WAVE":
        fail(path, "not a RIFF WAVE file")
    fmt = None
    at = 12
    while at + 8 <= len(b):
        kind, size = b[at:at + 4], int.from_bytes(b[at + 4:at + 8], "little")
        if at + 8 + size > len(b):
            fail(path, f"the WAV's '{kind.decode('latin1')}' chunk is cut short")
        if kind == b"fmt " and size >= 16:
            channels = int.from_bytes(b[at + 10:at + 12], "little")
            rate = int.from_bytes(b[at + 12:at + 16], "little")
            block = int.from_bytes(b[at + 20:at + 22], "little")
            fmt = (channels, rate, block)
        if kind == b"data":
            if not fmt or not fmt[2]:
                fail(path, "no fmt chunk before its data")
            return fmt[0], fmt[1], size // fmt[2]
        at += 8 + size + (size & 1)
    fail(path, "no data chunk")


def stream_samples(path):
    """Samples a decoder gives for a plain stream of Layer III frames."""
    with open(path, "rb") as f:
        b = f.read()
    at = total = 0
    while at < len(b):
        if at + 4 > len(b) or b[at] != 0xFF or b[at + 1] & 0xE0 != 0xE0 or (b[at + 1] >> 1) & 3 != 1:
            fail(path, f"not a plain stream of MP3 frames at byte {at}")
        version = (b[at + 1] >> 3) & 3
        mpeg1 = version == 3
        kbps = LAYER3_KBPS[1 if mpeg1 else 2][b[at + 2] >> 4]
        rate = RATE_TABLE[version][(b[at + 2] >> 2) & 3]
        padding = (b[at + 2] >> 1) & 1
        at += (144000 if mpeg1 else 72000) * kbps // rate + padding
        total += 1152 if mpeg1 else 576
    if at != len(b):
        fail(path, "its last frame is cut short")
    return total


def encode(lame, wav, mp3):
    channels, rate, samples = wav_format(wav)
    if rate not in MPEG_RATES:
        fail(wav, f"{rate} Hz is not a rate MP3 has")
    if channels not in (1, 2):
        fail(wav, f"{channels} channels (MP3 holds one or two)")
    music = os.path.basename(wav).startswith("music")
    kbps = (MUSIC_KBPS if music else OTHER_KBPS)[channels]
    run = subprocess.run([lame, "--quiet", "-t", "--cbr", "-b", str(kbps), "-m", "m" if channels == 1 else "j",
                          "--resample", f"{rate / 1000:g}", wav, mp3], capture_output=True, text=True)
    if run.returncode != 0:
        fail(wav, f"lame refused it: {run.stderr.strip()}")
    stream = stream_samples(mp3)
    if stream < samples + DELAY:
        fail(mp3, f"{stream} samples, fewer than the WAV's {samples} and the delay")
    with open(mp3, "rb") as f:
        data = f.read()
    return {"bytes": len(data), "crc32": zlib.crc32(data), "rate": rate, "channels": channels,
            "samples": samples, "delay": DELAY, "stream": stream}


def main(argv):
    if len(argv) < 5:
        sys.exit("usage: encode_sounds.py LAME OUT_FOLDER LIST_JS GAME_FOLDER WAV...")
    lame, out, list_js, game_folder, wavs = argv[0], argv[1], argv[2], argv[3], argv[4:]
    os.makedirs(out, exist_ok=True)
    made = {}
    names = set()
    for wav in sorted(wavs):
        name = os.path.splitext(os.path.basename(wav))[0]
        names.add(name + ".mp3")
        entry = encode(lame, wav, os.path.join(out, name + ".mp3"))
        entry["file"] = f"{game_folder}/{name}.mp3"
        made[f"{game_folder}/{name}.wav"] = entry
    # A sound gone from media/ leaves no copy behind to be fetched.
    for old in os.listdir(out):
        if old.endswith(".mp3") and old not in names:
            os.remove(os.path.join(out, old))
    with open(list_js, "w", encoding="utf-8") as f:
        f.write("// Made by encode_sounds.py: the page's MP3 copies of the game's sounds.\n")
        f.write("Module.soundFiles = " + json.dumps(made, sort_keys=True) + ";\n")


if __name__ == "__main__":
    main(sys.argv[1:])
