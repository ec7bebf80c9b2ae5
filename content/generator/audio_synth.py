"""The sample content's music and sound effects, synthesised in integer arithmetic.

Every sample is computed with integers only (fixed-point phase accumulators, linear
envelopes), so the generated WAV bytes are the same on every machine. All clips are
mono 16-bit PCM at 22,050 Hz.
"""

import struct

RATE = 22050
_PHASE_BITS = 32
_PHASE_ONE = 1 << _PHASE_BITS

# Equal-tempered A4 = 440 Hz, as phase steps per sample (rounded once per note).
def _step(midi_note):
    return round(440.0 * 2.0 ** ((midi_note - 69) / 12.0) * _PHASE_ONE / RATE)


def _hz_step(hz):
    return round(hz * _PHASE_ONE / RATE)


def _triangle(phase):
    """-32768..32767 from a 32-bit phase."""
    p = phase >> 16  # 0..65535
    return (p * 2 - 32768) if p < 32768 else (98303 - p * 2)


def _pulse(phase, duty_sixteenths):
    return 24000 if (phase >> 28) < duty_sixteenths else -24000


def wav_bytes(samples, rate=RATE):
    data = b"".join(struct.pack("<h", max(-32768, min(32767, s))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    return header + b"data" + struct.pack("<I", len(data)) + data


def _add_note(mix, start, length, step, level, wave, attack=40, release=None, sweep_to=None):
    """Adds one note into `mix`: a linear attack, then a linear decay to silence over
    `release` samples (the whole note when None). `sweep_to` glides the pitch."""
    release = length if release is None else release
    phase = 0
    for i in range(length):
        at = start + i
        if at >= len(mix):
            break
        if i < attack:
            env = level * i // attack
        else:
            env = level * max(0, release - i) // release
        if env == 0 and i >= attack:
            break
        s = step if sweep_to is None else step + (sweep_to - step) * i // length
        phase = (phase + s) % _PHASE_ONE
        mix[at] += wave(phase) * env // 256


# A four-chord loop (C, A minor, F, G) at 120 beats a minute, two beats per chord: a
# bass on the beats, an arpeggio in eighths and a melody over it, peaking near 60 % of
# full scale to leave room for the sounds mixed with it. 4 s, and the last
# notes fade before the end so that the loop point is silent on both sides.
_CHORDS = [(48, [60, 64, 67, 72]), (45, [57, 60, 64, 69]), (41, [57, 60, 65, 69]), (43, [59, 62, 67, 71])]
_MELODY = [  # (eighth, midi note, eighths long)
    (0, 76, 2), (2, 79, 1), (3, 76, 1), (4, 72, 2), (6, 76, 2),
    (8, 77, 2), (10, 76, 1), (11, 74, 1), (12, 74, 2), (14, 71, 1), (15, 67, 1),
]


def music_loop():
    eighth = RATE // 4  # 120 bpm: an eighth is a quarter second
    total = eighth * 16
    mix = [0] * total
    for c, (bass, tones) in enumerate(_CHORDS):
        base = c * eighth * 4
        for beat in range(2):
            _add_note(mix, base + beat * eighth * 2, eighth * 2 - 200, _step(bass), 70, _triangle, attack=80)
        for k in range(4):
            note = tones[k % len(tones)]
            _add_note(mix, base + k * eighth, eighth, _step(note), 22, lambda p: _pulse(p, 4), attack=30,
                      release=eighth * 3 // 4)
    for index, note, eighths in _MELODY:
        length = eighth * eighths - 300
        _add_note(mix, index * eighth, length, _step(note), 70, _triangle, attack=200)
    return wav_bytes(mix)


def _effect(seconds, notes):
    mix = [0] * int(RATE * seconds)
    for start, length, step, level, wave, sweep_to in notes:
        _add_note(mix, int(RATE * start), int(RATE * length), step, level, wave, attack=20,
                  sweep_to=sweep_to)
    return wav_bytes(mix)


def tap():
    """A short soft click: a fast downward glide."""
    return _effect(0.05, [(0, 0.05, _hz_step(1800), 200, _triangle, _hz_step(700))])


def dialog_open():
    """Two quick rising notes."""
    return _effect(0.14, [(0, 0.07, _step(84), 150, _triangle, None), (0.06, 0.08, _step(91), 150, _triangle, None)])


def dialog_close():
    """Two quick falling notes."""
    return _effect(0.14, [(0, 0.07, _step(91), 150, _triangle, None), (0.06, 0.08, _step(84), 150, _triangle, None)])


def jingle(notes, step_seconds=0.07):
    """A rising arpeggio of `notes` (midi), the last one held."""
    parts = []
    for i, note in enumerate(notes):
        last = i == len(notes) - 1
        parts.append((i * step_seconds, step_seconds * (3 if last else 1.5), _step(note), 140, _triangle, None))
    return _effect(step_seconds * (len(notes) + 2), parts)


def blip(midi_note, falling=False):
    """A generic game effect: a short pulse glide up (or down) an octave."""
    a, b = _step(midi_note), _step(midi_note + (-12 if falling else 12))
    return _effect(0.1, [(0, 0.1, a, 110, lambda p: _pulse(p, 6), b)])


def bell(midi_note, seconds):
    """A struck bell: the fundamental and two inharmonic partials, decaying."""
    f = _step(midi_note)
    return _effect(seconds, [
        (0, seconds, f, 150, _triangle, None),
        (0, seconds * 0.6, f * 276 // 100, 60, _triangle, None),
        (0, seconds * 0.3, f * 540 // 100, 30, _triangle, None),
    ])
