#!/usr/bin/env python3
"""Writes the example songs of this folder in the composer's song file format (.mia).

Each song is a list of notes per track: (first column, length in columns, MIDI key, instrument).
A column is a sixteenth note; instruments 0..127 are General MIDI programs, 128..174 percussion
sounds on key index - 93. Run it again after changing a song: python3 make-examples.py
"""
from pathlib import Path

TRACKS, HELD = 8, 1000


def song_text(tracks, tempo, track_instruments):
    lines = []
    for t in range(TRACKS):
        notes = [-1] * 1001
        instruments = [0] * 1001
        for first, length, key, instrument in tracks.get(t, []):
            row = 127 - key
            for c in range(first, first + length):
                notes[c] = row if c == first else row + HELD
                instruments[c] = instrument
        used = [c for c in range(1001) if notes[c] >= 0]
        last = used[-1] if used else 0
        lines.append(",".join(str(v) for v in notes[: last + 1]))
        lines.append(",".join(str(v) for v in instruments[: last + 1]))
    lines.append(f" {tempo} ")
    lines.append(",".join(str(v) for v in track_instruments))
    return "".join(line + "\r\n" for line in lines)


def scale():
    keys = [60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60]
    melody = [(4 * i, 3 if i < len(keys) - 1 else 8, k, 0) for i, k in enumerate(keys)]
    return song_text({0: melody}, 120, [0] * 8)


def little_march():
    tune = [67, 67, 69, 67, 72, 71, 67, 67, 69, 67, 74, 72]
    lengths = [2, 2, 4, 4, 4, 8, 2, 2, 4, 4, 4, 8]
    melody, column = [], 0
    for key, length in zip(tune, lengths):
        melody.append((column, length - 1 if length > 2 else length, key, 73))  # flute
        column += length
    bass = [(c, 7, k, 33) for c, k in [(0, 48), (8, 55), (16, 43), (24, 48), (32, 48), (40, 53)]]
    drums = []
    for bar in range(6):
        base = 8 * bar
        drums += [(base, 1, 36, 129), (base + 4, 1, 38, 131)]
    hats = [(c, 1, 42, 135) for c in range(0, 48, 2)]
    return song_text({0: melody, 1: bass, 2: drums, 3: hats}, 110, [73, 33, 129, 135, 0, 0, 0, 0])


def arpeggios():
    chords = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]
    arp, pad = [], []
    for i, chord in enumerate(chords):
        base = 16 * i
        pattern = [chord[0], chord[1], chord[2], chord[1] + 12 if chord[1] < 60 else chord[1]]
        for step in range(8):
            arp.append((base + 2 * step, 2, pattern[step % 4] + 12, 11))  # vibraphone
        pad.append((base, 16, chord[0] - 12, 89))  # warm pad
    return song_text({0: arp, 1: pad}, 96, [11, 89, 0, 0, 0, 0, 0, 0])


if __name__ == "__main__":
    here = Path(__file__).resolve().parent
    for name, text in [("scale.mia", scale()), ("little-march.mia", little_march()),
                       ("arpeggios.mia", arpeggios())]:
        (here / name).write_bytes(text.encode("ascii"))
