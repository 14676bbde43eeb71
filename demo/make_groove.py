#!/usr/bin/env python3
"""Writes groove.mid, the demo tom groove the README's main command renders, and fill-key.mid.

groove.mid: four bars at 104 bpm in 4/4, a tom pattern moving low-mid-high with a fill at the end.
fill-key.mid: one bar of that groove, then the key of fill 2 (C#3, note 61) held for a bar, so the
instrument plays its own fill; the README's picture of the editor is drawn while it plays.
Format 1: a tempo track and a note track (channel 10). Regenerate with: python3 make_groove.py
"""
import struct

PPQ = 480
LOW, MID, HIGH = 36, 38, 40

def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)

def track(events):
    """events: list of (tick, bytes); returns an MTrk chunk with an end-of-track."""
    data = b""
    now = 0
    for tick, payload in sorted(events, key=lambda e: e[0]):
        data += vlq(tick - now) + payload
        now = tick
    data += vlq(0) + b"\xFF\x2F\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data

tempo_us = round(60_000_000 / 104)
tempo_track = track([
    (0, b"\xFF\x51\x03" + tempo_us.to_bytes(3, "big")),
    (0, b"\xFF\x58\x04\x04\x02\x18\x08"),
])

sixteenth = PPQ // 4
pattern = []
bar = 16 * sixteenth
groove = [(0, LOW, 118), (4, MID, 96), (6, MID, 70), (8, HIGH, 104), (11, MID, 80), (12, LOW, 110), (14, LOW, 72)]
for b in range(3):
    for step, note, vel in groove:
        pattern.append((b * bar + step * sixteenth, note, vel))
fill = [(0, HIGH, 120), (1, HIGH, 84), (2, HIGH, 96), (3, MID, 88), (4, MID, 110), (5, MID, 80),
        (6, MID, 96), (7, LOW, 90), (8, LOW, 112), (9, LOW, 84), (10, LOW, 100), (11, MID, 92),
        (12, HIGH, 116), (13, MID, 100), (14, LOW, 122), (15, LOW, 127)]
for step, note, vel in fill:
    pattern.append((3 * bar + step * sixteenth, note, vel))

note_events = []
for tick, note, vel in pattern:
    note_events.append((tick, bytes([0x99, note, vel])))
    note_events.append((tick + sixteenth // 2, bytes([0x89, note, 0])))
note_track = track(note_events)

header = b"MThd" + struct.pack(">IHHH", 6, 1, 2, PPQ)
with open("groove.mid", "wb") as f:
    f.write(header + tempo_track + note_track)

FILL_2_KEY = 61
key_events = []
for step, note, vel in groove:
    key_events.append((step * sixteenth, bytes([0x99, note, vel])))
    key_events.append((step * sixteenth + sixteenth // 2, bytes([0x89, note, 0])))
key_events.append((bar, bytes([0x99, FILL_2_KEY, 110])))
key_events.append((2 * bar, bytes([0x89, FILL_2_KEY, 0])))
with open("fill-key.mid", "wb") as f:
    f.write(header + tempo_track + track(key_events))
