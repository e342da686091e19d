#!/usr/bin/env python3
"""The material each factory preset is for, and what the preset does to it.

    tools/presets/preset-material.py make DIR      writes the takes into DIR
    tools/presets/preset-material.py measure DIR   renders each take with its
                                                   preset and prints the figures

`make` needs espeak-ng (Debian package espeak-ng) for the speech; everything
else is synthesized here with fixed seeds, so the takes are the same on every
run. `measure` runs build/release/tools/render/tamblor-render (or $RENDER) on
each take with its preset (or with --set NAME=VALUE options given after DIR,
to try other settings) and compares input and output region by region: where
the take is the sound the preset is to keep, and where it is the sound the
preset is to lower.
"""

import json
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 48000
RENDER = os.environ.get("RENDER", "build/release/tools/render/tamblor-render")


def db_to_amplitude(db):
    return 10.0 ** (db / 20.0)


def rms_db(samples):
    if not samples:
        return float("nan")
    energy = sum(s * s for s in samples) / len(samples)
    return 10.0 * math.log10(energy) if energy > 0 else -400.0


def peak_db(samples):
    peak = max((abs(s) for s in samples), default=0.0)
    return 20.0 * math.log10(peak) if peak > 0 else -400.0


def read_wav(path):
    with wave.open(path, "rb") as w:
        width, channels, frames = w.getsampwidth(), w.getnchannels(), w.getnframes()
        data = w.readframes(frames)
        rate = w.getframerate()
    if width == 2:
        samples = [v / 32768.0 for v in struct.unpack("<%dh" % (len(data) // 2), data)]
    elif width == 3:
        samples = []
        for i in range(0, len(data), 3):
            v = data[i] | (data[i + 1] << 8) | (data[i + 2] << 16)
            samples.append((v - (1 << 24) if v & 0x800000 else v) / 8388608.0)
    else:
        raise SystemExit("%s: %d-byte samples are not read here" % (path, width))
    return rate, samples[::channels]


def write_wav(path, samples):
    frames = bytearray()
    for s in samples:
        v = max(-8388608, min(8388607, int(round(s * 8388608.0))))
        frames += struct.pack("<i", v)[:3]
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(3)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def pink_noise(seconds, rms_dbfs, seed):
    """Pink-ish room noise (Paul Kellet's filter over white noise) at an RMS level."""
    rng = random.Random(seed)
    b = [0.0] * 7
    out = []
    for _ in range(int(seconds * RATE)):
        white = rng.uniform(-1.0, 1.0)
        b[0] = 0.99886 * b[0] + white * 0.0555179
        b[1] = 0.99332 * b[1] + white * 0.0750759
        b[2] = 0.96900 * b[2] + white * 0.1538520
        b[3] = 0.86650 * b[3] + white * 0.3104856
        b[4] = 0.55000 * b[4] + white * 0.5329522
        b[5] = -0.7616 * b[5] - white * 0.0168980
        out.append(sum(b[:6]) + b[6] + white * 0.5362)
        b[6] = white * 0.115926
    return scaled_to_rms(out, rms_dbfs)


def scaled_to_rms(samples, rms_dbfs):
    factor = db_to_amplitude(rms_dbfs - rms_db(samples))
    return [s * factor for s in samples]


def mixed(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def speech_phrases(texts, seed_voice="en-us"):
    """Each phrase spoken by espeak-ng, resampled to RATE, its silent ends cut."""
    phrases = []
    with tempfile.TemporaryDirectory() as folder:
        for i, text in enumerate(texts):
            path = os.path.join(folder, "p%d.wav" % i)
            subprocess.run(["espeak-ng", "-v", seed_voice, "-s", "150", "-w", path, text], check=True)
            rate, samples = read_wav(path)
            samples = resampled(samples, rate, RATE)
            loud = [i for i, s in enumerate(samples) if abs(s) > 0.01]
            phrases.append(samples[loud[0] : loud[-1] + 1])
    return phrases


def resampled(samples, rate, new_rate):
    """Linear interpolation; espeak-ng's 22050 Hz speech has little above 8 kHz."""
    out = []
    step = rate / new_rate
    position = 0.0
    while position < len(samples) - 1:
        i = int(position)
        f = position - i
        out.append(samples[i] * (1 - f) + samples[i + 1] * f)
        position += step
    return out


def take_of_phrases(phrases, gap_seconds, lead_seconds, peak_dbfs):
    """The phrases in a row with gaps between them; their spans in seconds."""
    peak = max(max(abs(s) for s in p) for p in phrases)
    factor = db_to_amplitude(peak_dbfs) / peak
    take = [0.0] * int(lead_seconds * RATE)
    spans = []
    for p in phrases:
        start = len(take) / RATE
        take += [s * factor for s in p]
        spans.append((start, len(take) / RATE))
        take += [0.0] * int(gap_seconds * RATE)
    return take, spans


def gaps_between(spans, length_seconds, after, before):
    """The stretches between the spans, less `after` after each and `before` before the next."""
    gaps = []
    edges = [(0.0, 0.0)] + spans + [(length_seconds, length_seconds)]
    for (_, end), (start, _) in zip(edges, edges[1:]):
        if start - before > end + after:
            gaps.append((end + after if end > 0 else 0.05, start - before))
    return gaps


def hit(seconds, length, peak_dbfs, tone_hz, tone_decay, noise_decay, noise_share, seed, highpass=False):
    rng = random.Random(seed)
    out = []
    previous = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        white = rng.uniform(-1.0, 1.0)
        if highpass:  # a first difference: the bright noise of a hi-hat
            white, previous = white - previous, white
        attack = min(1.0, t / 0.0005)
        tone = math.sin(2 * math.pi * tone_hz * t) * math.exp(-t * tone_decay) if tone_hz else 0.0
        out.append(attack * ((1 - noise_share) * tone + noise_share * white * math.exp(-t * noise_decay)))
    factor = db_to_amplitude(peak_dbfs) / max(abs(s) for s in out)
    return int(seconds * RATE), [s * factor for s in out]


def placed(length_seconds, hits):
    track = [0.0] * int(length_seconds * RATE)
    for start, samples in hits:
        for i, s in enumerate(samples):
            if start + i < len(track):
                track[start + i] += s
    return track


# The takes, with the regions a preset keeps ("kept") and lowers ("lowered").


def dialogue_take():
    phrases = speech_phrases([
        "The recording starts in the small room by the window.",
        "We leave a pause between the lines, so the noise can be heard.",
        "Quiet words, like this one, must stay as they are.",
        "And that is the end of the take.",
    ])
    take, spans = take_of_phrases(phrases, 1.5, 0.8, -3.0)
    length = len(take) / RATE
    room = pink_noise(length, -60.0, seed=1)
    return mixed(take, room), {"kept": spans, "lowered": gaps_between(spans, length, 0.35, 0.05)}


def vocal_take():
    phrases = speech_phrases([
        "A close vocal in a live room.",
        "The room stays, only a little quieter.",
        "Soft endings keep their breath.",
    ], seed_voice="en-gb")
    take, spans = take_of_phrases(phrases, 1.2, 0.8, -4.0)
    length = len(take) / RATE
    room = pink_noise(length, -50.0, seed=2)
    return mixed(take, room), {"kept": spans, "lowered": gaps_between(spans, length, 0.5, 0.05)}


def snare_take():
    """A snare on beats 2 and 4 at 120 BPM, with the hi-hat's eighths leaking in about 24 dB lower."""
    beat = 0.5
    bars = 4
    length = bars * 4 * beat + 0.5
    snares = [hit(0.25 + (2 * n + 1) * beat, 0.35, -4.0, 190.0, 30.0, 22.0, 0.7, seed=10 + n) for n in range(bars * 2)]
    hats = [hit(0.25 + n * beat / 2, 0.08, -28.0, 0.0, 0.0, 70.0, 1.0, seed=100 + n, highpass=True)
            for n in range(bars * 8)]
    take = mixed(placed(length, snares), placed(length, hats), pink_noise(length, -70.0, seed=3))
    kept = [(start / RATE, start / RATE + 0.12) for start, _ in snares]
    # The hats that fall between the snares, from their onset to their end.
    lowered = [(start / RATE, start / RATE + 0.08) for start, _ in hats
               if all(abs(start / RATE - s) > 0.2 for s, _ in kept)]
    return take, {"kept": kept, "lowered": lowered}


def tom_take():
    """Floor-tom hits with a steady bleed of the rest of the kit and the room at about -42 dBFS."""
    length = 6.0
    toms = [hit(0.5 + n * 0.75, 0.45, -6.0 + (n % 3) * -3.0, 95.0, 9.0, 30.0, 0.25, seed=20 + n) for n in range(7)]
    bleed = pink_noise(length, -42.0, seed=4)
    take = mixed(placed(length, toms), bleed)
    kept = [(start / RATE, start / RATE + 0.15) for start, _ in toms]
    lowered = [(start / RATE + 0.5, start / RATE + 0.7) for start, _ in toms]
    return take, {"kept": kept, "lowered": lowered}


TAKES = {
    "Dialogue Noise Floor": ("dialogue.wav", dialogue_take),
    "Drum Bleed": ("snare.wav", snare_take),
    "Gentle Expansion": ("vocal.wav", vocal_take),
    "Tight Gate": ("tom.wav", tom_take),
}


def make(folder):
    os.makedirs(folder, exist_ok=True)
    for preset, (name, build) in TAKES.items():
        take, regions = build()
        write_wav(os.path.join(folder, name), take)
        with open(os.path.join(folder, name + ".json"), "w") as f:
            json.dump(regions, f)
        print("wrote %s (%.1f s) for %s" % (name, len(take) / RATE, preset))


def region_samples(samples, regions):
    out = []
    for start, end in regions:
        out += samples[int(start * RATE) : int(end * RATE)]
    return out


def measure(folder, settings):
    for preset, (name, _) in TAKES.items():
        source = os.path.join(folder, name)
        rendered = os.path.join(folder, "rendered-" + name)
        plot = os.path.join(folder, "rendered-" + name[:-4] + ".png")
        sets = [a for s in settings for a in ("--set", s)]
        summary = subprocess.run([RENDER, "--preset", preset, *sets, "--plot", plot, source, rendered], check=True,
                                 capture_output=True, text=True).stdout
        with open(source + ".json") as f:
            regions = json.load(f)
        _, before = read_wav(source)
        _, after = read_wav(rendered)
        print("== %s on %s" % (preset, name))
        for line in summary.splitlines():
            if line.strip().startswith(("settings", "gain reduction")):
                print(line)
        for kind in ("kept", "lowered"):
            a, b = region_samples(before, regions[kind]), region_samples(after, regions[kind])
            print("  %-8s RMS %7.2f -> %7.2f dBFS (%+6.2f dB)   peak %7.2f -> %7.2f dBFS (%+6.2f dB)" %
                  (kind, rms_db(a), rms_db(b), rms_db(b) - rms_db(a), peak_db(a), peak_db(b), peak_db(b) - peak_db(a)))
        per_region = [rms_db(region_samples(after, [r])) - rms_db(region_samples(before, [r]))
                      for r in regions["lowered"]]
        print("  lowered regions one by one: %+.2f .. %+.2f dB" % (min(per_region), max(per_region)))
        for low, high, change, count in window_changes(before, after, regions["kept"]):
            print("  kept, 10 ms windows from %4d to %4d dBFS: %5d, mean change %+6.2f dB, largest %+6.2f dB" %
                  (low, high, count, *change))


def window_changes(before, after, regions, bands=((-20, 0), (-30, -20), (-40, -30), (-50, -40))):
    """Per band of input level, the 10 ms windows of the regions: their mean and largest change."""
    window = RATE // 100
    found = {band: [] for band in bands}
    for start, end in regions:
        for at in range(int(start * RATE), int(end * RATE) - window, window):
            level = rms_db(before[at : at + window])
            for low, high in bands:
                if low <= level < high:
                    found[(low, high)].append(rms_db(after[at : at + window]) - level)
    for (low, high), changes in found.items():
        if changes:
            yield low, high, (sum(changes) / len(changes), min(changes, key=lambda c: -abs(c))), len(changes)


def main(arguments):
    if len(arguments) >= 2 and arguments[0] == "make":
        make(arguments[1])
    elif len(arguments) >= 2 and arguments[0] == "measure":
        measure(arguments[1], arguments[2:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
