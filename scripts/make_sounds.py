#!/usr/bin/env python3
"""Writes the synthesised sounds of the water and arcade games into assets/audio/.

Each sound is a few lines of arithmetic (sines, a seeded noise), so the files
can be made again byte for byte: python3 scripts/make_sounds.py
"""
import math
import random
import struct
import wave
from pathlib import Path

RATE = 22050
OUT = Path(__file__).resolve().parent.parent / "assets" / "audio"


def write(name, samples):
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 30000)) for s in samples))


def whistle(seconds=1.2):
    # A falling whistle: the meteor's flight (its pitch rises with speed in the game).
    phase, out = 0.0, []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        phase += 2 * math.pi * (1400 - 500 * t / seconds) / RATE
        out.append(0.5 * math.sin(phase) * min(1, t * 20) * min(1, (seconds - t) * 8))
    return out


def pop(seconds=0.12):
    # A bubble popping: a quick downward chirp.
    phase, out = 0.0, []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        phase += 2 * math.pi * (900 - 5000 * t) / RATE
        out.append(0.8 * math.sin(phase) * math.exp(-t * 40))
    return out


def creak(seconds=0.8):
    # The chest's lid: a slow, wobbling saw tone.
    phase, out = 0.0, []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        phase += 2 * math.pi * (110 + 25 * math.sin(2 * math.pi * 7 * t)) / RATE
        saw = (phase / math.pi) % 2 - 1
        out.append(0.45 * saw * min(1, t * 10) * min(1, (seconds - t) * 6))
    return out


def crack(seconds=0.3):
    # Ice or a seal cracking: a noise burst that dies away.
    rng = random.Random(17)
    return [0.9 * (rng.random() * 2 - 1) * math.exp(-(i / RATE) * 18) for i in range(int(RATE * seconds))]


if __name__ == "__main__":
    write("whistle.wav", whistle())
    write("pop.wav", pop())
    write("creak.wav", creak())
    write("crack.wav", crack())
