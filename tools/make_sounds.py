#!/usr/bin/env python3
"""Writes the game's sound clips to content/sounds/ as 16-bit mono WAV files: short effects, and
two pieces of music of 32 s (the menus' and the level's) that loop without a seam.

Every clip is synthesised here from tones, noise and envelopes, so the game carries no recorded
material. Run from the repository root: tools/make_sounds.py [output folder]
"""
import math
import random
import struct
import sys
from pathlib import Path

RATE = 22050


def wave(shape, phase, square=1.0):
    """One sample of a waveform at `phase` (0..1 of a cycle); `square` is the square wave's height."""
    if shape == "sine":
        return math.sin(2 * math.pi * phase)
    if shape == "square":
        return square if phase < 0.5 else -square
    return 4 * abs(phase - 0.5) - 1  # triangle


def tone(freq, seconds, volume=0.5, shape="sine", decay=0.0, attack=0.005):
    out = []
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        v = wave(shape, (freq * t) % 1.0)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay > 0:
            env *= math.exp(-t * decay)
        out.append(v * volume * env)
    return out


def noise(seconds, volume=0.5, decay=10.0, seed=1, lowpass=0.0):
    rng = random.Random(seed)
    out, last = [], 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        v = rng.uniform(-1, 1)
        if lowpass > 0:  # one-pole smoothing darkens the noise
            last += (v - last) * (1 - lowpass)
            v = last
        out.append(v * volume * math.exp(-t * decay))
    return out


def sweep(f0, f1, seconds, volume=0.5, decay=3.0):
    out, phase = [], 0.0
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        f = f0 + (f1 - f0) * i / max(1, n - 1)
        phase += f / RATE
        out.append(math.sin(2 * math.pi * phase) * volume * math.exp(-t * decay))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def seq(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def write(folder, name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    data = b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    (folder / f"{name}.wav").write_bytes(header + fmt + b"data" + struct.pack("<I", len(data)) + data)


# ---------------------------------------------------------------- music

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name, octave):
    """Frequency of a note such as ("A", 4) = 440 Hz (equal temperament)."""
    return 440.0 * 2 ** ((NOTE[name] + 12 * (octave + 1) - 69) / 12)


def voice(freq, seconds, volume, shape="sine", attack=0.01, release=0.08):
    """One note with a soft attack and a release that ends at silence, so notes never click."""
    n = int(seconds * RATE)
    rel = max(1, int(release * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        v = wave(shape, (freq * t) % 1.0, square=0.6)
        env = min(1.0, t / attack) * min(1.0, (n - i) / rel)
        out.append(v * volume * env)
    return out


def drum(kind, seed):
    if kind == "kick":
        return sweep(110, 45, 0.18, 0.9, 9)
    if kind == "snare":
        return mix(noise(0.16, 0.45, 22, seed=seed, lowpass=0.3), tone(190, 0.1, 0.25, "triangle", 30))
    return noise(0.05, 0.18, 70, seed=seed)  # hat


def render_loop(events, seconds):
    """Adds each (start seconds, samples) into a buffer of `seconds` that wraps around: a note that
    rings past the end continues at the start, so the piece repeats without a seam."""
    n = int(seconds * RATE)
    buf = [0.0] * n
    for start, samples in events:
        at = int(start * RATE)
        for i, v in enumerate(samples):
            buf[(at + i) % n] += v
    return buf


def piece(chords, beat, melody_shape, bass_eighths, seed):
    """Four beats per chord: a pad on the chord, a bass on its root, a melody of chord tones and
    drums. `chords` are (root, third, fifth) note names."""
    rng = random.Random(seed)
    events = []
    bar = 4 * beat
    for b, chord in enumerate(chords):
        t0 = b * bar
        for k, name in enumerate(chord):
            events.append((t0, voice(pitch(name, 4 if k else 3), bar, 0.07, "sine", attack=0.15, release=0.4)))
        root = pitch(chord[0], 2)
        steps = 8 if bass_eighths else 4
        for i in range(steps):
            length = bar / steps
            octave = 2 if (bass_eighths and i % 2) else 1
            events.append((t0 + i * length, voice(root * octave, length * 0.9, 0.22, "triangle", release=0.05)))
        # The melody: eighth notes from the chord and its neighbours, with rests, a phrase a bar.
        scale = [pitch(n, 5) for n in chord] + [pitch(chord[0], 6)]
        for i in range(8):
            if rng.random() < 0.3:
                continue
            length = beat / 2 * (2 if rng.random() < 0.25 else 1)
            events.append((t0 + i * beat / 2, voice(rng.choice(scale), length * 0.9, 0.13, melody_shape)))
        for i in range(4):
            events.append((t0 + i * beat, drum("kick" if i % 2 == 0 else "snare", seed + b * 4 + i)))
            events.append((t0 + i * beat + beat / 2, drum("hat", seed + 100 + b * 4 + i)))
    return render_loop(events, len(chords) * bar)


C, AM, F, G, EM, DM = ("C", "E", "G"), ("A", "C", "E"), ("F", "A", "C"), ("G", "B", "D"), ("E", "G", "B"), ("D", "F", "A")
# 16 bars at 120 beats a minute: 32 s.
MENU_CHORDS = [C, AM, F, G, C, AM, F, G, F, G, EM, AM, DM, G, C, G]
LEVEL_CHORDS = [AM, F, C, G, AM, F, C, G, DM, AM, F, G, AM, F, G, EM]


def clips():
    return {
        "click": tone(1200, 0.05, 0.6, "square", decay=60),
        "complete": seq(tone(523, 0.15, 0.5, "triangle", 4), tone(659, 0.15, 0.5, "triangle", 4),
                        tone(784, 0.4, 0.5, "triangle", 3)),
        "fail": seq(tone(392, 0.2, 0.5, "triangle", 3), tone(330, 0.2, 0.5, "triangle", 3),
                    tone(262, 0.5, 0.5, "triangle", 2)),
        "reward": mix(sweep(600, 1400, 0.3, 0.4, 4), tone(1760, 0.3, 0.15, "sine", 8)),
        "hit": mix(noise(0.15, 0.7, 25, seed=2, lowpass=0.6), tone(90, 0.15, 0.5, "sine", 20)),
        "punch": mix(noise(0.12, 0.8, 30, seed=3, lowpass=0.7), tone(70, 0.12, 0.6, "sine", 25)),
        "kick": mix(noise(0.18, 0.8, 20, seed=4, lowpass=0.8), tone(55, 0.18, 0.7, "sine", 15)),
        "clock_tick": seq(tone(2000, 0.02, 0.6, "square", 120), silence(0.08)),
        "heartbeat": seq(tone(60, 0.12, 0.8, "sine", 18), silence(0.1), tone(55, 0.14, 0.7, "sine", 16), silence(0.5)),
        "gunshot": mix(noise(0.3, 0.9, 14, seed=5), tone(120, 0.1, 0.5, "sine", 30)),
        "shout": mix(sweep(300, 220, 0.5, 0.4, 2), sweep(600, 440, 0.5, 0.2, 2), noise(0.5, 0.08, 2, seed=6)),
        "death": sweep(400, 80, 0.8, 0.5, 2),
        "thud": mix(tone(45, 0.5, 0.9, "sine", 8), noise(0.4, 0.5, 10, seed=7, lowpass=0.9)),
        "explosion": mix(noise(1.8, 1.0, 2.5, seed=13, lowpass=0.6), tone(38, 1.4, 0.9, "sine", 3),
                         sweep(140, 40, 1.0, 0.5, 3)),
        "crack": mix(noise(0.6, 0.8, 6, seed=8, lowpass=0.3), tone(35, 0.6, 0.6, "sine", 5)),
        "jump": sweep(200, 500, 0.2, 0.5, 5),
        "power_up": sweep(300, 1200, 0.6, 0.4, 1.5),
        "door": mix(sweep(180, 120, 0.4, 0.4, 4), noise(0.3, 0.2, 12, seed=9, lowpass=0.8)),
        "footstep": noise(0.08, 0.5, 40, seed=10, lowpass=0.85),
        "build": seq(tone(440, 0.08, 0.4, "square", 20), tone(660, 0.12, 0.4, "square", 15)),
        # Loops: whole cycles so that they repeat without a click.
        "engine_loop": mix(tone(55, 1.0, 0.5, "square"), tone(110, 1.0, 0.2, "triangle"),
                           noise(1.0, 0.05, 0, seed=11, lowpass=0.9)),
        "gameplay_loop": piece(LEVEL_CHORDS, 0.5, "square", True, seed=21),
        "menu_loop": piece(MENU_CHORDS, 0.5, "triangle", False, seed=12),
    }


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("content/sounds")
    folder.mkdir(parents=True, exist_ok=True)
    for name, samples in clips().items():
        write(folder, name, samples)


if __name__ == "__main__":
    main()
