#!/usr/bin/env python3
"""Writes the cars' sound clips to content/sounds/ as 16-bit mono WAV files: the starter, three
engine loops made at rising revs (the car kit cross-fades them by engine speed, so the pitch
climbs with the revs) and a tyre skid loop.

Everything is synthesised here from pulses, tones and noise. The loops hold a whole number of
cycles of every part, so they repeat without a seam. Run from the repository root:
tools/make_car_sounds.py [output folder]
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def periodic_noise(n, seed, smooth):
    """Noise of n samples, darkened by one-pole smoothing, that wraps around without a step."""
    rng = random.Random(seed)
    raw = [rng.uniform(-1, 1) for _ in range(n)]
    out, last = [0.0] * n, 0.0
    for _ in range(2):  # the second pass starts from where the first ended: seamless at the wrap
        for i in range(n):
            last += (raw[i] - last) * (1 - smooth)
            out[i] = last
    return out


def engine(fire_hz, seconds, roughness, seed):
    """A firing engine: a pulse train at the firing rate, its low harmonics and a rumble of
    noise that swells with each firing. fire_hz * seconds must be whole for a seamless loop."""
    n = int(seconds * RATE)
    rumble = periodic_noise(n, seed, 0.85)
    out = []
    for i in range(n):
        phase = (fire_hz * i / RATE) % 1.0
        pulse = math.exp(-phase * 9.0) * 2 - 0.45       # each firing: a sharp rise, a quick decay
        body = 0.6 * math.sin(2 * math.pi * phase) + 0.25 * math.sin(4 * math.pi * phase + 0.7)
        sub = 0.35 * math.sin(math.pi * 2 * ((fire_hz / 2 * i / RATE) % 1.0))  # half-rate throb
        out.append(0.45 * pulse + body + sub + roughness * rumble[i] * (0.5 + math.exp(-phase * 6)))
    return out


def starter(seconds=0.9):
    """The starter motor's whirr turning the engine over, then the engine catching."""
    n = int(seconds * RATE)
    grind = periodic_noise(n, 7, 0.6)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        crank = 0.5 + 0.5 * math.sin(2 * math.pi * 9 * t)  # the engine's compressions
        phase += (160 + 40 * crank) / RATE
        whirr = math.sin(2 * math.pi * phase) * (0.35 + 0.4 * crank)
        catch = 0.0
        if t > 0.6:  # the engine fires and the starter lets go
            k = (t - 0.6) / (seconds - 0.6)
            fire = (32 * t) % 1.0
            catch = (math.exp(-fire * 8) * 1.6 - 0.3) * min(1.0, k * 4)
            whirr *= max(0.0, 1 - k * 2)
        out.append(whirr + 0.25 * grind[i] * crank + catch)
    return out


def skid(seconds=1.0):
    """Tyres sliding: a wavering squeal over a hiss. 1 s holds whole cycles of both tones."""
    n = int(seconds * RATE)
    hiss = periodic_noise(n, 11, 0.3)
    out = []
    for i in range(n):
        t = i / RATE
        waver = 0.5 + 0.5 * math.sin(2 * math.pi * 6 * t)
        squeal = math.sin(2 * math.pi * (880 * t + 8 * math.sin(2 * math.pi * 3 * t) / (2 * math.pi * 3)))
        out.append(0.55 * squeal * (0.6 + 0.4 * waver) + 0.45 * hiss[i])
    return out


def fade_edges(samples, seconds=0.01):
    n = max(1, int(seconds * RATE))
    return [s * min(1.0, i / n, (len(samples) - 1 - i) / n) for i, s in enumerate(samples)]


def write(folder, name, samples, level=0.85):
    peak = max(1e-9, max(abs(s) for s in samples))
    data = b"".join(struct.pack("<h", int(max(-1, min(1, s / peak * level)) * 32767)) for s in samples)
    with wave.open(str(Path(folder) / f"{name}.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("content/sounds")
    folder.mkdir(parents=True, exist_ok=True)
    write(folder, "car_starter", fade_edges(starter()))
    write(folder, "car_engine_low", engine(28, 1.0, 0.5, 1), 0.8)
    write(folder, "car_engine_mid", engine(56, 1.0, 0.4, 2), 0.8)
    write(folder, "car_engine_high", engine(104, 1.0, 0.35, 3), 0.8)
    write(folder, "car_skid", skid(), 0.6)


if __name__ == "__main__":
    main()
