#!/usr/bin/env python3
"""Writes the seed corpus of the three fuzz targets into corpus/<target>/.

The seeds are small scripts in each target's input language (see the
targets' sources): they reach the main paths from the first run on, and
libFuzzer mutates from there."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The factory preset "Serial Expansion" as stored, and plain values at the
# ends of the ranges.
SERIAL = [10, 10, 10, 0, 2, 0, 0, 0.01, -60, 0, 1]
LOWEST = [0, 1, 1, -40, 1.5, -4, -0.5, 0.01, -60, 0, 0]
HIGHEST = [100, 100, 100, 0, 100, 0, 0.5, 0.2, 0, 40, 1]


def state(values, bypass=0):
    return struct.pack("<11d", *values) + struct.pack("<i", bypass)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# state: a mode byte (0, 1: whole stream; 2 + 4k: pieces of 1 + k % 16
# bytes; 3: failing stream), then the stored bytes.
write("state", "serial", b"\x00" + state(SERIAL))
write("state", "serial-bypassed", b"\x00" + state(SERIAL, 1))
write("state", "lowest", b"\x00" + state(LOWEST))
write("state", "highest", b"\x01" + state(HIGHEST, 7))
write("state", "beyond-ranges", b"\x00" + state([1e300, -1e300, math.inf, -math.inf, 1e-320, -0.0, 5, -5, 99, -99, 2]))
write("state", "nan-values", b"\x00" + state([math.nan] * 11))
write("state", "parameters-only", b"\x00" + state(SERIAL)[:88])
write("state", "short", b"\x00" + state(SERIAL)[:13])
write("state", "empty", b"\x00")
write("state", "long", b"\x00" + state(HIGHEST) + b"\xff" * 40)
write("state", "in-pieces", b"\x0e" + state(HIGHEST, 1))
write("state", "failing-stream", b"\x03" + state(HIGHEST))

# process: the setup picks, then blocks. Each block is a rough script of
# sample size, frame count, bus layouts, samples and parameter queues; the
# values are table picks (see FuzzedBlock.cpp), so the seeds start from
# typical blocks, automation with odd values, blocks beyond the maximum and
# empty blocks, and libFuzzer mutates from there.
# `layouts` picks the input and output bus layouts, `fills` each input
# channel's samples (kind, amplitude pick, two bytes of step).
SINE = bytes([0, 3, 0x40, 0x00])  # -20 dBFS
LOUD_SINE = bytes([0, 4, 0x40, 0x00])  # 0 dBFS
def block(size_pick, frames_pick, queues, layouts=(0, 0), fills=(SINE,)):
    out = bytes([size_pick, 0, frames_pick]) + bytes(layouts) + b"".join(fills)
    out += bytes([queues[0]])
    for ident, count, value_pick in queues[1:]:
        out += bytes([1, ident, count])
        for _ in range({0: 0, 1: 1, 2: 1, 3: 2, 4: 3}[count]):
            out += bytes([0, 2, value_pick])
    out += bytes([0, 0])  # realtime, no context
    return out

QUEUES_NONE = [1]  # queue count table index 1: an empty change list
QUEUES_SOME = [4, (3, 1, 2), (10, 3, 6), (15, 2, 3)]  # threshold, dry/wet NaN, preset 0.25
QUEUES_ODD = [6, (16, 1, 1), (11, 0, 0), (0, 1, 7), (4, 1, 10), (13, 4, 9)]  # bypass, empty, inf, -1, 2
write("process", "plain-64", bytes([5, 0, 0]) + block(0, 4, QUEUES_NONE) * 3)
write("process", "plain-32", bytes([5, 1, 0]) + block(2, 4, QUEUES_NONE) * 3)
write("process", "automation", bytes([4, 0, 1]) + block(0, 4, QUEUES_SOME) + block(2, 6, QUEUES_ODD))
write("process", "above-maximum", bytes([3, 0, 2]) + block(0, 7, QUEUES_SOME) + block(0, 8, QUEUES_NONE))
write("process", "empty-blocks", bytes([0, 1, 0]) + block(0, 0, QUEUES_ODD) + block(3, 9, QUEUES_NONE))
# The input's last byte picks the class (odd: stereo) and the key bus (second
# bit: active); here it is a byte of its own, read as the start of an empty
# last block. Layout picks: 8 one bus of two channels, 9 two buses of one
# (the main input and the key).
STEREO, MONO_KEYED, STEREO_KEYED = bytes([1]), bytes([2]), bytes([3])
STEREO_BLOCK = block(0, 4, QUEUES_NONE, (8, 8), (SINE, LOUD_SINE))
KEYED_BLOCK = block(0, 4, QUEUES_NONE, (9, 8), (SINE, LOUD_SINE))
write("process", "stereo", bytes([5, 0, 0]) + STEREO_BLOCK * 2 + block(2, 6, QUEUES_SOME, (8, 8), (SINE, SINE))
      + STEREO)
write("process", "stereo-keyed", bytes([5, 1, 0]) + KEYED_BLOCK * 2 + block(2, 4, QUEUES_SOME, (9, 8), (SINE, SINE))
      + STEREO_BLOCK + STEREO_KEYED)
write("process", "keyed", bytes([5, 0, 0]) + block(0, 4, QUEUES_NONE, (9, 0), (SINE, LOUD_SINE)) * 3 + MONO_KEYED)

# lifecycle: one byte per host call (modulo 20, see LifecycleTarget.cpp), then
# its arguments: the usual host order, odd setups, controller queries and a
# terminate before anything else.
write("lifecycle", "host-order", bytes([0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                                        4, 0, 1, 5, 1, 0, 5, 1, 8, 0, 0, 4, 0, 0, 0, 9, 0, 10, 1, 1, 3]))
write("lifecycle", "odd-setups", bytes([0, 4, 1, 1, 2, 1, 2, 4, 2, 0, 3, 1, 3, 4, 3, 2, 7, 1, 8, 8, 0, 0, 9, 3]))
write("lifecycle", "controller", bytes([0, 11, 1, 3, 1, 5, 12, 1, 2, 1, 6, 1, 1, 1, 13, 1, 4, 1, 5, 1, 1, 1, 2,
                                        14, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 15, 0, 0, 17, 1, 0, 0, 0,
                                        1, 0, 0, 0, 1, 2, 0, 0, 0, 18, 3, 16, 0, 3]))
write("lifecycle", "terminate-first", bytes([3, 8, 0, 4, 0, 0, 0, 0, 0, 9, 0, 0, 0, 3, 3]))


def u32(value):
    return struct.pack("<I", value)


# clap: one byte per host call (modulo 10, see ClapTarget.cpp), then its
# arguments: scans and texts while inactive, activation (flag 1: a table
# limit, table rate), processing with and without events, state both ways.
ACTIVATE = bytes([6, 1, 3]) + u32(512) + bytes([1, 1])  # 512 frames at most, 48 kHz
START = bytes([6])
BLOCK_64 = bytes([8]) + u32(255) + bytes([1]) + u32(0) + bytes([1])
BLOCK_EVENTS = (bytes([8]) + u32(127) + bytes([2]) + u32(3) + u32(5) + u32(60) + u32(90)
                + bytes([0, 0, 0, 1, 1, 3, 1, 2]) + bytes([1, 0, 0, 1, 2, 1]) + bytes([3, 0, 0, 0, 7]) + bytes([0]))
write("clap", "host-order", ACTIVATE + START + BLOCK_64 * 3 + bytes([9, 7, 7, 3, 8]) + bytes([4, 1, 8, 0, 0, 0]))
write("clap", "events", ACTIVATE + START + BLOCK_EVENTS * 2 + bytes([2]) + u32(2) + bytes([0, 1, 1, 3, 1, 5]))
write("clap", "inactive-scans", bytes([0]) + u32(3) + bytes([1, 1, 1]) + u32(1) + bytes([1]) + u32(40) + bytes([1, 0, 1, 1])
      + bytes([2]) + u32(4) + bytes([3, 1, 1, 2, 1, 0]) * 4 + bytes([3]) + u32(5) + bytes([4, 0]) + u32(30) + b"\x01" * 30)
write("clap", "odd-activations", bytes([6, 0]) + u32(9000) + u32(1) + bytes([1, 2]) + bytes([6, 0]) + u32(3) + u32(7)
      + bytes([0]) + struct.pack("<d", 1e-300) + START + BLOCK_64 + bytes([7, 7, 5, 1]) + ACTIVATE + START + BLOCK_64)

# lv2: the class (flag 1: stereo), a rate (flag 1: table pick), then one
# byte per call (modulo 7, see Lv2Target.cpp): controls set, buffers moved,
# in place, runs, the key connected and its switch set.
LV2_RATE = bytes([0, 1, 1])  # mono, 48 kHz
LV2_STEREO_RATE = bytes([1, 1, 1])
RUN = bytes([5]) + u32(256)
write("lv2", "plain", LV2_RATE + bytes([3]) + RUN * 4 + bytes([4]))
write("lv2", "controls", LV2_RATE + bytes([3]) + bytes([0]) + u32(3) + bytes([1, 8]) + bytes([1]) + u32(12) + bytes([0])
      + struct.pack("<f", 1e9) + RUN + bytes([0]) + u32(6) + bytes([1, 9]) + RUN)
write("lv2", "buffers", LV2_RATE + bytes([3, 2, 1, 4, 1, 0, 2, 1, 5, 1, 5]) + RUN + bytes([2, 1, 1, 2, 2]) + RUN
      + bytes([2, 0]) + u32(7) + bytes([3, 1]) + RUN + bytes([4, 3]) + RUN)
write("lv2", "odd-rate", bytes([0, 0]) + struct.pack("<d", 2147483647.0) + bytes([3]) + RUN)
KEY_CONNECTED = bytes([6, 1, 1])
KEY_SWITCH_ON = bytes([6, 0, 1, 1])  # AnyControl: table pick 1.0
write("lv2", "key", LV2_RATE + bytes([3]) + KEY_CONNECTED + KEY_SWITCH_ON + RUN * 2 + bytes([6, 1, 0]) + RUN)
write("lv2", "stereo-key", LV2_STEREO_RATE + bytes([3]) + KEY_SWITCH_ON + RUN + KEY_CONNECTED + RUN * 2
      + bytes([6, 0, 1, 8]) + RUN)


# soundfile: small files of the formats libsndfile tells from their bytes,
# whole and cut short, and headers with odd rates and channel counts.
def wav(samples, rate=48000, channels=1, bits=16, tag=1):
    width = bits // 8
    data = b"".join(struct.pack("<f" if tag == 3 else "<h", s) for s in samples)
    fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * channels * width, channels * width, bits)
    return b"RIFF" + u32(36 + len(data)) + b"WAVEfmt " + u32(16) + fmt + b"data" + u32(len(data)) + data


def aiff(samples, rate=44100):
    data = b"".join(struct.pack(">h", s) for s in samples)
    exponent, mantissa = 16383 + 15, rate << 16  # 80-bit extended rate for rates below 65536
    while mantissa < (1 << 31):
        mantissa <<= 1
        exponent -= 1
    comm = struct.pack(">hIh", 1, len(samples), 16) + struct.pack(">HQ", exponent, mantissa << 32)
    ssnd = struct.pack(">II", 0, 0) + data
    body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    return b"FORM" + struct.pack(">I", len(body)) + body


TONE = [int(8000 * math.sin(i / 5)) for i in range(64)]
write("soundfile", "pcm16", wav(TONE))
write("soundfile", "float", wav([s / 32768 for s in TONE] + [math.inf, math.nan], bits=32, tag=3))
write("soundfile", "stereo", wav(TONE, channels=2))
write("soundfile", "truncated", wav(TONE)[:60])
write("soundfile", "absurd-rate", wav(TONE, rate=2147483647))
write("soundfile", "aiff", aiff(TONE))
write("soundfile", "flac-magic", b"fLaC\x00\x00\x00\x22" + bytes(34))
write("soundfile", "ogg-magic", b"OggS\x00\x02" + bytes(22))
