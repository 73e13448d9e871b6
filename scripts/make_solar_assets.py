#!/usr/bin/env python3
"""Makes the solar explorer's own pictures and hover sound: a day picture per
body (and the Earth's night picture) as 256 x 128 equirectangular PNGs under
assets/textures/solar/, and assets/audio/solar_hover.wav. Deterministic: the
same files every run. Needs only Python's standard library.

    python3 scripts/make_solar_assets.py
"""
import math
import os
import random
import struct
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 256, 128


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


class Noise:
    """Value noise on the sphere's picture, wrapping round in longitude."""

    def __init__(self, seed, cells):
        rnd = random.Random(seed)
        self.cells = cells
        self.grid = [[rnd.random() for _ in range(cells)] for _ in range(cells // 2 + 2)]

    def at(self, u, v):
        x, y = u * self.cells, v * (self.cells // 2)
        x0, y0 = int(x) % self.cells, min(int(y), self.cells // 2)
        fx, fy = x - int(x), y - int(y)
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        g = self.grid
        a = g[y0][x0] * (1 - fx) + g[y0][(x0 + 1) % self.cells] * fx
        b = g[y0 + 1][x0] * (1 - fx) + g[y0 + 1][(x0 + 1) % self.cells] * fx
        return a * (1 - fy) + b * fy


def fractal(seed, u, v, octaves=4, cells=8):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * NOISES[(seed, cells << o)].at(u, v)
        norm += amp
        amp *= 0.5
    return total / norm


class NoiseCache(dict):
    def __missing__(self, key):
        self[key] = Noise(*key)
        return self[key]


NOISES = NoiseCache()


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def picture(fn):
    return [[fn((x + 0.5) / W, (y + 0.5) / H) for x in range(W)] for y in range(H)]


def earth_land(u, v):
    return fractal(11, u, v, 5, 6) + 0.08 * math.cos(v * math.pi * 2)


def earth_day(u, v):
    if abs(v - 0.5) > 0.43:
        return (240, 245, 250)
    h = earth_land(u, v)
    if h < 0.52:
        return mix((10, 40, 120), (30, 90, 180), h / 0.52)
    return mix((50, 140, 50), (150, 120, 70), (h - 0.52) * 4)


def earth_night(u, v):
    h = earth_land(u, v)
    base = (4, 8, 24)
    if h >= 0.52 and abs(v - 0.5) < 0.4 and fractal(12, u, v, 2, 64) > 0.62:
        return (255, 210, 110)
    return base


def banded(colours, seed, wobble=0.04):
    def fn(u, v):
        w = v + wobble * (fractal(seed, u, v, 3, 8) - 0.5)
        t = (w * len(colours) * 1.5) % len(colours)
        i = int(t)
        return mix(colours[i], colours[(i + 1) % len(colours)], t - i)
    return fn


def rocky(low, high, seed, cells=8):
    def fn(u, v):
        return mix(low, high, fractal(seed, u, v, 5, cells) * 1.6 - 0.3)
    return fn


def mars(u, v):
    if abs(v - 0.5) > 0.45:
        return (235, 225, 220)
    return mix((120, 45, 25), (215, 110, 60), fractal(21, u, v, 5, 8) * 1.5 - 0.2)


def jupiter(u, v):
    c = banded([(200, 160, 120), (240, 225, 200), (170, 110, 70), (230, 200, 160)], 31)(u, v)
    du, dv = (u - 0.3) * 2, (v - 0.64) * 4  # the great red spot
    return mix(c, (190, 80, 50), 1.2 - (du * du + dv * dv) * 12)


def sun(u, v):
    return mix((255, 150, 20), (255, 235, 120), fractal(41, u, v, 4, 16) * 1.4 - 0.2)


PICTURES = {
    "sun": sun,
    "mercury": rocky((90, 85, 80), (190, 180, 170), 51, 16),
    "venus": banded([(230, 200, 140), (210, 170, 110), (240, 220, 170)], 61, 0.15),
    "earth_day": earth_day,
    "earth_night": earth_night,
    "mars": mars,
    "jupiter": jupiter,
    "saturn": banded([(230, 210, 160), (210, 185, 130), (240, 225, 185)], 71),
    "uranus": banded([(150, 220, 230), (170, 230, 235)], 81, 0.02),
    "neptune": banded([(50, 90, 200), (70, 120, 230), (40, 70, 170)], 91),
    "moon": rocky((90, 90, 95), (200, 200, 205), 101, 12),
    "rock": rocky((80, 70, 60), (170, 150, 130), 111, 16),
    "io": rocky((200, 170, 60), (250, 240, 150), 121, 12),
    "ice": rocky((150, 140, 130), (240, 235, 225), 131, 12),
}


def hover_wav(path):
    rate, seconds = 22050, 0.12
    frames = bytearray()
    for i in range(int(rate * seconds)):
        t = i / rate
        # A soft rising "pip": a sine glide from 660 Hz to 990 Hz with a quick fade.
        f = 660 + 330 * t / seconds
        amp = math.sin(math.pi * t / seconds) * 0.35
        frames += struct.pack("<h", int(32767 * amp * math.sin(2 * math.pi * f * t)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def main():
    out = os.path.join(ROOT, "assets", "textures", "solar")
    os.makedirs(out, exist_ok=True)
    for name, fn in PICTURES.items():
        png(os.path.join(out, name + ".png"), picture(fn))
    hover_wav(os.path.join(ROOT, "assets", "audio", "solar_hover.wav"))


if __name__ == "__main__":
    main()
