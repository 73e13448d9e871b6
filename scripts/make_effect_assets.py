#!/usr/bin/env python3
"""Writes the effect assets that are made by code rather than drawn: short
sounds (16-bit mono WAV) and the 4 x 4 numbered sprite sheet (PNG). Run from
the repository root; the files are committed, so the build never runs this."""
import math
import random
import struct
import wave
import zlib

RATE = 22050


def tone(name, seconds, freq, end_freq=None, noise=0.0, decay=6.0, volume=0.5, seed=1):
    rng = random.Random(seed)
    end_freq = end_freq or freq
    frames = bytearray()
    phase = 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        f = freq + (end_freq - freq) * (i / n)
        phase += 2 * math.pi * f / RATE
        env = math.exp(-decay * t) * min(1.0, t * 200)
        s = (1 - noise) * math.sin(phase) + noise * (rng.random() * 2 - 1)
        frames += struct.pack("<h", int(max(-1, min(1, s * env * volume)) * 32767))
    with wave.open(f"assets/audio/{name}.wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def png(path, width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


# Each cell of the sheet has its own hue and a dot that moves round the cell,
# so that stepping through the cells reads as a spinning sparkle.
def sheet(x, y):
    cell = 64
    col, row = x // cell, y // cell
    index = row * 4 + col
    cx, cy = x % cell - 32, y % cell - 32
    angle = index / 16 * 2 * math.pi
    dx, dy = cx - 18 * math.cos(angle), cy - 18 * math.sin(angle)
    hue = index / 16
    r = int(255 * (0.5 + 0.5 * math.cos(2 * math.pi * hue)))
    g = int(255 * (0.5 + 0.5 * math.cos(2 * math.pi * (hue - 1 / 3))))
    b = int(255 * (0.5 + 0.5 * math.cos(2 * math.pi * (hue - 2 / 3))))
    if dx * dx + dy * dy < 100:
        return (255, 255, 255, 255)
    if cx * cx + cy * cy < 28 * 28:
        return (r, g, b, 200)
    return (0, 0, 0, 0)


if __name__ == "__main__":
    tone("found", 0.35, 660, 990, decay=5)
    tone("roar", 0.8, 110, 70, noise=0.6, decay=3, seed=2)
    tone("chirp", 0.25, 2000, 3200, decay=10)
    tone("wing_up", 0.12, 300, 500, noise=0.7, decay=20, seed=3)
    tone("wing_down", 0.12, 500, 250, noise=0.7, decay=20, seed=4)
    tone("whoosh", 0.5, 200, 800, noise=0.9, decay=4, seed=5)
    tone("sparkle", 0.2, 2600, 3400, decay=14)
    # pop.wav, the bubble pop, comes from scripts/make_sounds.py.
    tone("bounce", 0.15, 420, 380, decay=18)
    tone("wind", 1.5, 120, 160, noise=0.95, decay=0.5, volume=0.3, seed=6)
    png("assets/textures/sparkle_sheet.png", 256, 256, sheet)
