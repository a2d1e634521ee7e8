#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/Sounds/ as small 22050 Hz mono WAV files.

Clips are 16-bit; the background music loop is 8-bit, which its soft mix hides well and which
keeps all the files together well under a megabyte. Every clip is made here from a short recipe (noise bursts, decaying tones, sweeps, chords), with
a fixed random seed, so running the script again writes the same files. Only Python's standard
library is used. Usage: tools/gen_sounds.py [--out DIR]
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
PEAK = 0.8  # every clip is scaled so its loudest sample is this share of full scale
QUIET = 0.01  # a clip ends once it stays below this share of its peak
LOOPS = {"backgroundMusic"}  # kept whole (its end meets its start) and written 8-bit


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(*tracks):
    length = max(len(track) for track in tracks)
    out = [0.0] * length
    for track in tracks:
        for index, value in enumerate(track):
            out[index] += value
    return out


def place(track, seconds, into):
    start = int(seconds * RATE)
    if len(into) < start + len(track):
        into.extend([0.0] * (start + len(track) - len(into)))
    for index, value in enumerate(track):
        into[start + index] += value
    return into


def envelope(samples, attack, decay):
    """An attack ramp, then an exponential fall with time constant `decay` seconds."""
    out = []
    for index, value in enumerate(samples):
        t = index / RATE
        gain = min(1.0, t / attack) if attack > 0 else 1.0
        out.append(value * gain * math.exp(-t / decay))
    return out


def fade_out(samples, seconds):
    count = min(len(samples), int(seconds * RATE))
    for index in range(count):
        samples[len(samples) - count + index] *= 1.0 - index / count
    return samples


def tone(frequency, seconds, shape="sine", vibrato=0.0, sweep_to=None):
    out = []
    phase = 0.0
    total = int(seconds * RATE)
    for index in range(total):
        t = index / RATE
        f = frequency if sweep_to is None else frequency * (sweep_to / frequency) ** (index / total)
        f *= 1.0 + vibrato * math.sin(2 * math.pi * 5.5 * t)
        phase += f / RATE
        cycle = phase - math.floor(phase)
        if shape == "sine":
            out.append(math.sin(2 * math.pi * cycle))
        elif shape == "square":
            out.append(1.0 if cycle < 0.5 else -1.0)
        elif shape == "saw":
            out.append(2.0 * cycle - 1.0)
        else:  # triangle
            out.append(4.0 * abs(cycle - 0.5) - 1.0)
    return out


def noise(seconds, seed):
    generator = random.Random(seed)
    return [generator.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def lowpass(samples, cutoff):
    alpha = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
    out, state = [], 0.0
    for value in samples:
        state += alpha * (value - state)
        out.append(state)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [value - smooth for value, smooth in zip(samples, low)]


def scaled(samples, gain):
    return [value * gain for value in samples]


def note(name):
    """Frequency of a note such as 'C5' or 'F#4'."""
    semitones = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1,
                 "A": 0, "A#": 1, "B": 2}
    return 440.0 * 2 ** ((semitones[name[:-1]] + 12 * (int(name[-1]) - 4)) / 12)


def pluck(frequency, seconds, decay, shape="triangle", attack=0.004):
    return envelope(tone(frequency, seconds, shape), attack, decay)


# --- recipes --------------------------------------------------------------------------------

def gunshot(seed, body_hz, crack_cutoff, length, decay, tail_cutoff):
    crack = envelope(highpass(noise(length, seed), crack_cutoff), 0.0005, decay * 0.35)
    rumble = envelope(lowpass(noise(length, seed + 1), tail_cutoff), 0.001, decay)
    thump = envelope(tone(body_hz, length, sweep_to=body_hz * 0.5), 0.001, decay * 0.6)
    return mix(scaled(crack, 0.7), scaled(rumble, 1.0), scaled(thump, 0.8))


GUNS = [  # body, crack cutoff, length, decay, tail cutoff
    (150, 2500, 0.32, 0.07, 1800),  # 0: pistol
    (120, 1800, 0.40, 0.09, 1400),  # 1: revolver
    (180, 3000, 0.22, 0.04, 2400),  # 2: submachine gun
    (100, 1500, 0.45, 0.12, 1000),  # 3: spare
    (90, 1200, 0.55, 0.15, 900),    # 4: rifle
    (200, 3500, 0.18, 0.035, 3000),  # 5: light automatic
    (70, 900, 0.65, 0.2, 700),      # 6: heavy
]


def shotgun():
    return gunshot(71, 80, 1000, 0.6, 0.16, 800)


def hit_wall():
    return mix(envelope(lowpass(noise(0.14, 5), 1500), 0.001, 0.03), scaled(pluck(180, 0.14, 0.04, "sine"), 0.8))


def hit_coin():
    track = silence(0.0)
    place(envelope(mix(tone(note("B5"), 0.12), scaled(tone(note("B6"), 0.12), 0.3)), 0.002, 0.05), 0, track)
    place(envelope(mix(tone(note("E6"), 0.3), scaled(tone(note("E7"), 0.3), 0.3)), 0.002, 0.12), 0.07, track)
    return track


def click():
    return envelope(tone(1500, 0.05, "square"), 0.001, 0.01)


def head_shot():
    partials = [(1200, 1.0), (1730, 0.6), (2650, 0.4), (3900, 0.25)]
    ring = mix(*[scaled(tone(f, 0.4), gain) for f, gain in partials])
    return mix(envelope(ring, 0.001, 0.12), envelope(highpass(noise(0.4, 9), 3000), 0.0005, 0.02))


def boss_appear():
    swell = mix(tone(110, 1.0, "saw", vibrato=0.01), scaled(tone(165, 1.0, "saw", vibrato=0.012), 0.6),
                scaled(tone(220, 1.0, "square", vibrato=0.008), 0.25))
    swell = lowpass(swell, 1200)
    shaped = [value * min(1.0, (index / RATE) / 0.5) for index, value in enumerate(swell)]
    return fade_out(shaped, 0.3)


def boss_appear_end():
    boom = envelope(tone(120, 0.8, sweep_to=40), 0.002, 0.25)
    return mix(boom, scaled(envelope(lowpass(noise(0.8, 13), 400), 0.002, 0.2), 0.8))


def ticks(count, spacing, seed, pitch):
    track = silence(0.0)
    for index in range(count):
        tick = envelope(highpass(noise(0.03, seed + index), 2000), 0.0005, 0.006)
        place(mix(tick, scaled(pluck(pitch, 0.03, 0.008, "square"), 0.3)), index * spacing, track)
    return track


def spin():
    return ticks(10, 0.05, 21, 900)


def arpeggio(notes, spacing, length, decay, shape="triangle"):
    track = silence(0.0)
    for index, name in enumerate(notes):
        place(pluck(note(name), length, decay, shape), index * spacing, track)
    return track


def finish_watch_ads():
    return arpeggio(["C5", "E5", "G5", "C6"], 0.08, 0.35, 0.12)


def victory_level():
    track = arpeggio(["G4", "C5", "E5"], 0.12, 0.3, 0.1, "square")
    chord = mix(*[pluck(note(name), 0.8, 0.3, "square") for name in ("C5", "E5", "G5", "C6")])
    return place(lowpass(chord, 3000), 0.36, track)


def slot_lose():
    track = silence(0.0)
    for index, (start, end) in enumerate([(392, 370), (370, 349), (349, 262)]):
        length = 0.25 if index < 2 else 0.5
        wah = envelope(lowpass(tone(start, length, "saw", vibrato=0.02, sweep_to=end), 900), 0.01, length * 0.8)
        place(wah, index * 0.28, track)
    return track


def headshot_finish():
    sparkle = arpeggio(["E6", "G6", "B6", "E7", "G7"], 0.05, 0.4, 0.1, "sine")
    return mix(sparkle, scaled(envelope(highpass(noise(0.5, 31), 5000), 0.01, 0.1), 0.2))


def footstep():
    return envelope(lowpass(noise(0.09, 41), 500), 0.002, 0.02)


def hit_damage(variant):
    base = [140, 160, 125, 175, 150, 110][variant]
    grunt = lowpass(tone(base, 0.2, "saw", sweep_to=base * 0.75), 900 + 120 * variant)
    smack = envelope(lowpass(noise(0.2, 51 + variant), 2500), 0.001, 0.02)
    return mix(envelope(grunt, 0.005, 0.07), scaled(smack, 0.9))


def reward():
    return mix(arpeggio(["G5", "C6", "E6"], 0.1, 0.5, 0.2, "sine"), scaled(pluck(note("C7"), 0.6, 0.2, "sine"), 0.3))


def slot_reel():
    return ticks(16, 0.045, 61, 700)


def spin_tick():
    return ticks(1, 0.0, 71, 1100)


def background_music():
    """Eight seconds at 120 beats a minute (four bars) that loop without a seam."""
    beat = 0.5
    bars = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
            ("G2", ["G3", "B3", "D4"])]
    total = len(bars) * 4 * beat
    track = silence(total)
    melody = ["E5", "G5", "C6", "G5", "E5", "C5", "E5", "A5", "F5", "A5", "C6", "A5", "G5", "B5", "D6", "B5"]
    for bar, (bass, chord) in enumerate(bars):
        for step in range(4):
            start = (bar * 4 + step) * beat
            place(scaled(pluck(note(bass), beat * 0.9, 0.18, "triangle"), 0.9), start, track)
            if step % 2 == 1:
                stab = mix(*[pluck(note(name), beat * 0.8, 0.12, "square") for name in chord])
                place(scaled(lowpass(stab, 1800), 0.18), start, track)
            hat = envelope(highpass(noise(0.06, 100 + bar * 4 + step), 6000), 0.0005, 0.012)
            place(scaled(hat, 0.25), start + beat / 2, track)
            place(scaled(pluck(note(melody[bar * 4 + step]), beat * 0.9, 0.2, "sine"), 0.35), start, track)
    # Notes ringing past the end come back in at the start, so the loop has no seam.
    for index in range(int(total * RATE), len(track)):
        track[index - int(total * RATE)] += track[index]
    return track[: int(total * RATE)]


CLIPS = {
    "clipShotgun": shotgun,
    "hitWall": hit_wall,
    "hitCoin": hit_coin,
    "soundClick": click,
    "headShot": head_shot,
    "bossAppear": boss_appear,
    "bossAppearEnd": boss_appear_end,
    "soundSpin": spin,
    "finishWatchAds": finish_watch_ads,
    "victoryLevel": victory_level,
    "slotLose": slot_lose,
    "soundHeadshotFinish": headshot_finish,
    "footStepeff": footstep,
    "reward": reward,
    "slotReel": slot_reel,
    "spinTick": spin_tick,
    "backgroundMusic": background_music,
}
for gun_index, recipe in enumerate(GUNS):
    CLIPS[f"clipGunSound_{gun_index}"] = lambda recipe=recipe, seed=gun_index: gunshot(seed * 10 + 1, *recipe)
for damage_index in range(6):
    CLIPS[f"listSoundHitDamage_{damage_index}"] = lambda variant=damage_index: hit_damage(variant)


def trimmed(samples):
    """Without the tail that has faded below hearing, ending in a short fade."""
    loudest = max((abs(value) for value in samples), default=0.0)
    end = len(samples)
    while end > 0 and abs(samples[end - 1]) < QUIET * loudest:
        end -= 1
    return fade_out(samples[:end], 0.01)


def write_wav(path, samples, eight_bit):
    loudest = max((abs(value) for value in samples), default=0.0) or 1.0
    if eight_bit:
        frames = bytes(int(round(128 + value / loudest * PEAK * 127)) for value in samples)
    else:
        frames = b"".join(struct.pack("<h", int(round(value / loudest * PEAK * 32767))) for value in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(1 if eight_bit else 2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sounds")
    parser.add_argument("--out", default=default_out, help="folder to write the WAV files to")
    arguments = parser.parse_args()
    os.makedirs(arguments.out, exist_ok=True)
    total = 0
    for name, recipe in sorted(CLIPS.items()):
        path = os.path.join(arguments.out, name + ".wav")
        looping = name in LOOPS
        samples = recipe() if looping else trimmed(recipe())
        write_wav(path, samples, eight_bit=looping)
        total += os.path.getsize(path)
    print(f"{len(CLIPS)} sounds, {total // 1024} KiB, in {os.path.normpath(arguments.out)}")


if __name__ == "__main__":
    main()
