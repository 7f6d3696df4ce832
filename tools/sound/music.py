"""The game's music as scores for the General MIDI synthesizer.

Each piece is a chord chart, section by section, with its melodies written out note by note
and the accompaniment (bass, arpeggios, pads, drums) played from the chart by patterns.
score(stem) gives the score, the loop length in beats (None for a piece played once) and how
long to let the end ring.

  gamelaunch  home and menus: A minor, 100 beats a minute, 40 bars (96 s), clarinet and
              celesta over pizzicato strings and tuba; creeping, a little comic.
  gameplay    battle: D minor, 140 beats a minute, 56 bars (96 s), drums, bass, overdriven
              guitar, a synth lead and a brass theme; a bridge in half time.
  game_win    victory, looped by the game: C major, 120 beats a minute, 8 bars (16 s), trumpets,
              strings and timpani.
  game_loose  defeat, played once: a falling trombone line over a minor chord that dies away.
"""

import random

from score import DRUMS, Score, pitch

QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
             "dim": (0, 3, 6), "sus": (0, 5, 7)}

KICK, SNARE, SIDE_STICK, HAT, OPEN_HAT, CRASH, RIDE = 36, 38, 37, 42, 46, 49, 51
HIGH_TOM, MID_TOM, LOW_TOM, FLOOR_TOM, TAMBOURINE, SHAKER = 50, 47, 45, 41, 54, 70


def chord_tones(symbol):
    """'Am' -> (root pitch class, intervals); 'Bb' -> (10, major)."""
    name = symbol[0]
    rest = symbol[1:]
    if rest[:1] in ("#", "b"):
        name, rest = name + rest[0], rest[1:]
    return pitch(name + "0") - 12, QUALITIES[rest]


def voiced(symbol, low):
    """The chord's tones as pitches at or above `low`, root first."""
    root, intervals = chord_tones(symbol)
    base = low + (root - low) % 12
    return [base + i for i in intervals]


def melody(score, channel, start, phrase, velocity=90, rng=None, octave=0, legato=0.95):
    """A phrase written as (note, beats) pairs; None rests."""
    beat = start
    for note, length in phrase:
        if note is not None:
            v = velocity + (rng.randint(-6, 6) if rng else 0)
            score.note(channel, beat, pitch(note) + 12 * octave, length * legato, v)
        beat += length
    return beat


# --- home ---------------------------------------------------------------------------------

HOME_A = ["Am", "F", "C", "G", "Am", "F", "Dm", "E"]
HOME_B = ["F", "G", "Em", "Am", "F", "G", "E7", "E7"]
HOME_A_TUNE = [
    ("E5", 1), ("A4", .5), ("C5", .5), ("E5", 1), ("D5", .5), ("C5", .5),
    ("F5", 1.5), ("E5", .5), ("C5", 1), ("A4", 1),
    ("G4", 1), ("C5", .5), ("E5", .5), ("G5", 1), ("F5", .5), ("E5", .5),
    ("D5", 2), ("B4", 1), ("G4", 1),
    ("E5", 1), ("A4", .5), ("C5", .5), ("E5", 1), ("F5", .5), ("E5", .5),
    ("C5", 1), ("A4", .5), ("C5", .5), ("F5", 1), ("E5", 1),
    ("D5", 1), ("F5", .5), ("E5", .5), ("D5", 1), ("A4", 1),
    ("B4", 1), ("G#4", 1), ("E4", 1.5), (None, .5),
]
HOME_B_TUNE = [
    ("A4", 1), ("C5", 1), ("F5", 1.5), ("E5", .5),
    ("D5", 1), ("B4", 1), ("G4", 2),
    ("G4", 1), ("B4", 1), ("E5", 1.5), ("D5", .5),
    ("C5", 1), ("A4", 1), ("E4", 2),
    ("A4", .5), ("C5", .5), ("F5", 1), ("A5", 1), ("G5", 1),
    ("F5", 1), ("D5", 1), ("B4", 1), ("G4", 1),
    ("G#4", 1), ("B4", 1), ("D5", 1), ("E5", 1),
    ("E5", 2), ("D5", 1), ("B4", 1),
]


def home():
    s = Score(bpm=100)
    rng = random.Random("gamelaunch")
    CLARINET, CELESTA, PIZZ, TUBA, STRINGS, VIBES = 0, 1, 2, 3, 4, 5
    # program, volume, pan, reverb
    s.orchestra([(71, 100, 54, 50), (8, 90, 80, 60), (45, 105, 40, 45), (58, 95, 64, 35), (49, 70, 70, 70),
                 (11, 85, 90, 60)])
    s.program(DRUMS, 0, volume=80, reverb=30)

    # Intro 4, A 8, A' 8, B 8, A'' 8, turn 4.
    chart = ["Am", "Am", "F", "E"] + HOME_A + HOME_A + HOME_B + HOME_A + ["F", "Dm", "E", "E7"]
    for bar, symbol in enumerate(chart):
        b = bar * 4
        tones = voiced(symbol, pitch("A2"))
        # Pizzicato: root, fifth, octave, fifth in eighths, the last bar of a phrase thinner.
        pattern = [0, 2, 0, 1, 0, 2, 1, 2] if bar % 2 == 0 else [0, 1, 2, 1, 0, 2, 1, 0]
        for i, k in enumerate(pattern):
            note = tones[min(k, len(tones) - 1)] + (12 if k == 0 and i % 4 == 2 else 0)
            s.note(PIZZ, b + i * .5, note, .4, 78 + (10 if i % 2 == 0 else 0) + rng.randint(-5, 5))
        if bar >= 2:
            root = voiced(symbol, pitch("E1"))[0]
            s.note(TUBA, b, root, 1.6, 88)
            s.note(TUBA, b + 2, root + 7, 1.6, 80)
        if 12 <= bar < 36:
            s.chord(STRINGS, b, voiced(symbol, pitch("E4"))[:3], 3.9, 52)
        if bar >= 4:
            s.note(DRUMS, b, KICK, .2, 70)
            s.note(DRUMS, b + 2, KICK, .2, 62)
            s.note(DRUMS, b + 1, SIDE_STICK, .2, 66)
            s.note(DRUMS, b + 3, SIDE_STICK, .2, 66)
            for i in range(8):
                s.note(DRUMS, b + i * .5, SHAKER, .1, 40 + (14 if i % 2 else 0) + rng.randint(-4, 4))
        if 20 <= bar < 28:
            # Under the B tune: the vibraphone rocks between two chord tones.
            hi = voiced(symbol, pitch("E5"))
            for i in range(4):
                s.note(VIBES, b + i, hi[i % 2 * 1 + (1 if i == 3 else 0)], .9, 58)

    melody(s, CLARINET, 4 * 4, HOME_A_TUNE, 92, rng)
    melody(s, CELESTA, 12 * 4, HOME_A_TUNE, 88, rng, octave=1)
    melody(s, CLARINET, 12 * 4, HOME_A_TUNE, 70, rng)
    melody(s, CLARINET, 20 * 4, HOME_B_TUNE, 94, rng)
    melody(s, VIBES, 28 * 4, HOME_A_TUNE, 90, rng)
    melody(s, CELESTA, 28 * 4 + .5, [(n, d) for n, d in HOME_A_TUNE], 52, rng, octave=1)
    # The turn: a rising line that hands back to the intro.
    melody(s, CLARINET, 36 * 4, [("A4", 2), ("C5", 2), ("D5", 2), ("F5", 2), ("E5", 3), ("D5", .5),
                                 ("C5", .5), ("B4", 2), ("G#4", 2)], 80, rng)
    return s, len(chart) * 4, 8


# --- battle -------------------------------------------------------------------------------

BATTLE_A = ["Dm", "Dm", "Bb", "C", "Dm", "Dm", "Bb", "A"]
BATTLE_B = ["Gm", "Bb", "F", "C", "Gm", "Bb", "A", "A"]
BATTLE_C = ["Bb", "C", "Dm", "Dm", "Bb", "C", "A", "A7"]
BATTLE_LEAD = [
    ("D5", .5), ("D5", .5), ("F5", .5), ("D5", .5), ("A5", 1), ("G5", .5), ("F5", .5),
    ("E5", 1), ("F5", .5), ("E5", .5), ("D5", 1), ("A4", 1),
    ("Bb4", .5), ("D5", .5), ("F5", .5), ("Bb5", .5), ("A5", 1), ("F5", 1),
    ("G5", 1.5), ("F5", .5), ("E5", 1), ("C5", 1),
    ("D5", .5), ("D5", .5), ("F5", .5), ("D5", .5), ("A5", 1), ("C6", 1),
    ("Bb5", .5), ("A5", .5), ("G5", .5), ("F5", .5), ("E5", 1), ("D5", 1),
    ("F5", 1), ("Bb5", 1), ("A5", 1), ("G5", 1),
    ("E5", 1), ("C#5", 1), ("A4", 2),
]
BATTLE_BRASS = [
    ("G4", 1.5), ("Bb4", .5), ("D5", 2),
    ("F5", 1.5), ("D5", .5), ("Bb4", 2),
    ("C5", 1.5), ("F5", .5), ("A5", 2),
    ("G5", 2), ("E5", 2),
    ("G5", 1.5), ("F5", .5), ("D5", 2),
    ("Bb4", 1), ("D5", 1), ("F5", 2),
    ("E5", 1.5), ("C#5", .5), ("A4", 2),
    ("C#5", 1), ("E5", 1), ("A5", 2),
]
BATTLE_BRIDGE = [
    ("F5", 4), ("G5", 4), ("A5", 6), ("F5", 2),
    ("D5", 4), ("E5", 4), ("C#5", 4), ("E5", 4),
]


def battle():
    s = Score(bpm=140)
    rng = random.Random("gameplay")
    GUITAR, BASS, STRINGS, BRASS, LEAD, CHOIR = 0, 1, 2, 3, 4, 5
    # program, volume, pan, reverb, chorus
    s.orchestra([(29, 78, 44, 25), (33, 110, 64, 10), (48, 82, 84, 50), (61, 100, 70, 45), (81, 72, 58, 40, 30),
                 (52, 75, 64, 70)])
    s.program(DRUMS, 0, volume=110, reverb=25)

    sections = [("intro", ["Dm"] * 4), ("A", BATTLE_A), ("A2", BATTLE_A), ("B", BATTLE_B),
                ("A3", BATTLE_A), ("C", BATTLE_C), ("B2", BATTLE_B), ("outro", ["Dm", "Dm", "Bb", "A"])]
    bar = 0
    for name, chart in sections:
        half = name == "C"
        for i, symbol in enumerate(chart):
            b = bar * 4
            last = i == len(chart) - 1
            root = voiced(symbol, pitch("D2"))[0]
            power = [root + 12, root + 19, root + 24]
            # Bass: driving eighths, a fifth and octave pickup at the bar's end.
            for k in range(8):
                note = root + (7 if k == 6 else 12 if k == 7 else 0)
                if half and k % 2:
                    continue
                s.note(BASS, b + k * .5, note, .45 if not half else .95, 96 + (8 if k % 2 == 0 else 0))
            # Guitar: palm-muted chugs, an open chord on the one.
            if name != "C":
                s.chord(GUITAR, b, power, .9, 96)
                for k in range(2, 8):
                    if k in (3, 6) or (name != "intro" and k % 2 == 0):
                        s.chord(GUITAR, b + k * .5, power[:2], .22, 80 + rng.randint(-6, 6))
            # Strings: an ostinato of chord tones in eighths; in the bridge, long chords.
            tones = voiced(symbol, pitch("D4"))
            if half:
                s.chord(STRINGS, b, tones[:3], 3.9, 80)
                s.chord(CHOIR, b, voiced(symbol, pitch("A3"))[:3], 3.9, 70)
            elif name not in ("intro",):
                for k in range(8):
                    s.note(STRINGS, b + k * .5, tones[(0, 1, 2, 1)[k % 4]] + (12 if k >= 4 else 0), .35, 66)
            # Drums.
            if half:
                s.note(DRUMS, b, KICK, .2, 100)
                s.note(DRUMS, b + 2, SNARE, .2, 96)
                for k in range(4):
                    s.note(DRUMS, b + k, RIDE, .2, 70)
            else:
                for k in (0, 2.5) if name != "intro" else (0, 1.5, 2.5):
                    s.note(DRUMS, b + k, KICK, .2, 112)
                s.note(DRUMS, b + 2, KICK, .2, 104)
                if name != "intro" or i >= 2:
                    s.note(DRUMS, b + 1, SNARE, .2, 104)
                    s.note(DRUMS, b + 3, SNARE, .2, 108)
                for k in range(8):
                    s.note(DRUMS, b + k * .5, HAT if k != 7 else OPEN_HAT, .2, 70 + (16 if k % 2 == 0 else 0))
            if i == 0 and name not in ("intro",):
                s.note(DRUMS, b, CRASH, 1.5, 100)
            if last and name not in ("C",):
                # A tom fill into the next section over the last two beats.
                for k, tom in enumerate((HIGH_TOM, HIGH_TOM, MID_TOM, MID_TOM, LOW_TOM, LOW_TOM, FLOOR_TOM, SNARE)):
                    s.note(DRUMS, b + 2 + k * .25, tom, .2, 90 + k * 3)
            bar += 1

    starts = {}
    bar = 0
    for name, chart in sections:
        starts[name] = bar * 4
        bar += len(chart)
    melody(s, LEAD, starts["A2"], BATTLE_LEAD, 96, rng)
    melody(s, BRASS, starts["B"], BATTLE_BRASS, 104, rng)
    melody(s, LEAD, starts["A3"], BATTLE_LEAD, 90, rng, octave=-1)
    melody(s, STRINGS, starts["A3"], BATTLE_LEAD, 72, rng)
    melody(s, BRASS, starts["C"], BATTLE_BRIDGE, 90, rng, octave=-1, legato=1.0)
    melody(s, BRASS, starts["B2"], BATTLE_BRASS, 108, rng)
    melody(s, LEAD, starts["B2"], BATTLE_BRASS, 70, rng, octave=1)
    return s, bar * 4, 6


# --- victory and defeat -------------------------------------------------------------------

WIN_CHART = ["C", "F", "G", "C", "Am", "F", "G", "G7"]
WIN_TUNE = [
    ("C5", .5), ("E5", .5), ("G5", 1), ("E5", .5), ("G5", .5), ("C6", 1),
    ("A5", 1.5), ("G5", .5), ("F5", 1), ("A5", 1),
    ("G5", 1), ("D5", .5), ("E5", .5), ("F5", 1), ("D5", 1),
    ("E5", 1), ("C5", 1), ("G4", 1), ("C5", 1),
    ("A4", .5), ("C5", .5), ("E5", 1), ("A5", 1), ("G5", 1),
    ("F5", 1), ("A5", 1), ("C6", 2),
    ("B5", 1), ("A5", .5), ("G5", .5), ("F5", 1), ("D5", 1),
    ("G5", 2), ("B4", 1), ("D5", 1),
]


def victory():
    s = Score(bpm=120)
    rng = random.Random("game_win")
    TRUMPET, HORNS, STRINGS, TIMPANI, GLOCK = 0, 1, 2, 3, 4
    # program, volume, pan, reverb
    s.orchestra([(56, 100, 60, 55), (60, 88, 76, 60), (48, 84, 50, 65), (47, 100, 64, 50), (9, 70, 90, 60)])
    s.program(DRUMS, 0, volume=90, reverb=45)
    for bar, symbol in enumerate(WIN_CHART):
        b = bar * 4
        s.chord(STRINGS, b, voiced(symbol, pitch("G3"))[:3], 3.9, 72)
        s.chord(HORNS, b, voiced(symbol, pitch("C4"))[:3], 1.8, 70)
        s.chord(HORNS, b + 2, voiced(symbol, pitch("C4"))[:3], 1.8, 64)
        root = voiced(symbol, pitch("F2"))[0]
        s.note(TIMPANI, b, root, .9, 104)
        s.note(TIMPANI, b + 2, root + 7 if root + 7 < pitch("D3") else root - 5, .9, 90)
        s.note(DRUMS, b + 1, SNARE, .2, 70)
        s.note(DRUMS, b + 3, SNARE, .2, 74)
        s.note(DRUMS, b + 3.5, SNARE, .2, 60)
        if bar % 4 == 0:
            s.note(DRUMS, b, CRASH, 2, 86)
        s.note(GLOCK, b + 3.5, voiced(symbol, pitch("C6"))[0], .4, 60)
    melody(s, TRUMPET, 0, WIN_TUNE, 104, rng)
    return s, len(WIN_CHART) * 4, 6


def defeat():
    s = Score(bpm=72)
    TROMBONE, STRINGS, TIMPANI, CHOIR = 0, 1, 2, 3
    # program, volume, pan, reverb
    s.orchestra([(57, 105, 64, 60), (48, 80, 64, 70), (47, 95, 64, 60), (52, 70, 64, 80)])
    # Down by semitones, the last note sagging further.
    melody(s, TROMBONE, 0, [("D4", 1), ("C#4", 1), ("C4", 1), ("B3", 3)], 100, legato=0.9)
    s.sweep(TROMBONE, 3.2, 2.6, 0, -1.2, 20)
    s.chord(STRINGS, 0, ["D3", "F3", "A3"], 3, 70)
    s.chord(STRINGS, 3, ["G2", "D3", "Bb3"], 3, 66)
    s.chord(CHOIR, 3, ["D3", "G3", "Bb3"], 3.2, 60)
    for k in range(12):
        s.note(TIMPANI, 3 + k * .125, "D2", .12, 60 + k * 4)
    s.note(TIMPANI, 4.5, "D2", 1.5, 110)
    return s, None, 4


PIECES = {"gamelaunch": home, "gameplay": battle, "game_win": victory, "game_loose": defeat}


def score(stem):
    return PIECES[stem]()
