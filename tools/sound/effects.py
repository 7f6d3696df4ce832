"""The effects as short scores for the General MIDI synthesizer: which patches, notes and bends
make each one. Beats are seconds here (60 beats a minute). A variant number picks a slightly
different take (pitch, timing, layer), so a burst of fire is not one sample repeated."""

from score import DRUMS, Score

GUNSHOT, HELICOPTER, BREATH, SEASHORE, FRET = 127, 125, 121, 122, 120
TAIKO, MELODIC_TOM, SYNTH_DRUM, WOODBLOCK = 116, 117, 118, 115
TIMPANI, CELESTA, GLOCKENSPIEL, MUSIC_BOX, TINKLE = 47, 8, 9, 10, 112
CRYSTAL, VOICE_OOHS, SYNTH_VOICE, CHOIR, REVERSE_CYMBAL = 98, 53, 54, 52, 119
KICK, SNARE, SIDE_STICK, CRASH, HAT, CLAVES, HIGH_WOOD, LOW_WOOD = 36, 38, 37, 49, 42, 75, 76, 77
LOW_TOM, SPLASH, CHINA, TRIANGLE, COWBELL = 41, 55, 52, 81, 56
OVERDRIVE, AGOGO = 29, 113


def _shot(s, variant, note, body, crack=SIDE_STICK, reverb=20, extra=None):
    """One gunshot patch hit with a drum under it for body and a stick for the crack."""
    shift = (0, 2, -2, 1)[variant % 4]
    s.program(0, GUNSHOT, reverb=reverb)
    s.note(0, 0.0, note + shift, 0.4, 127)
    s.note(DRUMS, 0.0, body, 0.2, 110 - 6 * variant)
    if crack:
        s.note(DRUMS, 0.0, crack, 0.1, 90 + 8 * variant)
    if extra:
        extra(s, shift)


def black_witch(s, v):
    # The hero's first gun and the witches' spell: a light, bright pop.
    _shot(s, v, 74, SNARE, crack=CLAVES)


def m15(s, v):
    # Fired five times a second: short and tight, with a hat for the bolt.
    _shot(s, v, 68, KICK, crack=HAT, reverb=10)


def hammer(s, v):
    # The shotgun: two patches a hair apart for the spread, a deep drum for the push.
    def spread(s, shift):
        s.program(1, GUNSHOT, reverb=30)
        s.note(1, 0.012 + 0.004 * v, 55 + shift, 0.5, 120)
        s.note(DRUMS, 0.0, LOW_TOM, 0.3, 100)
    _shot(s, v, 60, KICK, extra=spread)


def barruda(s, v):
    # The lobbed bomb leaves the tube with a hollow thump.
    s.layer(0, TAIKO, 0.0, 45 + v * 2, 0.4, 120, reverb=25)
    s.layer(1, GUNSHOT, 0.0, 40 + v, 0.3, 90, reverb=25)
    s.layer(2, BREATH, 0.02, 72, 0.25, 90, reverb=25)
    s.sweep(2, 0.02, 0.25, 0, 7, 10)


def gold_boy(s, v):
    # The heavy rifle: a low shot with a kick and a touch of cymbal ring.
    def ring(s, shift):
        s.note(DRUMS, 0.0, SPLASH, 0.6, 55)
    _shot(s, v, 56, KICK, crack=SNARE, reverb=35, extra=ring)


def eagle_eyes(s, v):
    # The marksman's rifle: a hard crack that rolls away into the distance.
    _shot(s, v, 64, SNARE, crack=SIDE_STICK, reverb=90)


def bazooka(s, v):
    # A rocket: a rushing whoosh and a deep launch.
    s.layer(0, REVERSE_CYMBAL, 0.0, 84 + v, 0.35, 110, reverb=30)
    s.layer(1, GUNSHOT, 0.0, 44 + v, 0.6, 127, reverb=50)
    s.note(DRUMS, 0.0, KICK, 0.3, 127)
    s.program(2, BREATH, reverb=40)
    s.note(2, 0.0, 60, 0.5, 120)
    s.sweep(2, 0.0, 0.5, -6, 10, 16)


def shotgun_reload(s, v):
    # Pump back, pump forward.
    s.note(DRUMS, 0.0, LOW_WOOD, 0.08, 110)
    s.note(DRUMS, 0.0, SIDE_STICK, 0.08, 70)
    s.note(DRUMS, 0.16 + 0.02 * v, HIGH_WOOD, 0.08, 120)
    s.note(DRUMS, 0.16 + 0.02 * v, CLAVES, 0.08, 80)


def helicopter_fire(s, v):
    # A burst of three from the gunship's cannon.
    s.program(0, GUNSHOT, reverb=20)
    for i in range(3):
        s.note(0, i * 0.07, 78 - 2 * i + v, 0.08, 118 - 6 * i)
        s.note(DRUMS, i * 0.07, HAT, 0.05, 90)


def helicopter_coming(s, v):
    # The rotor held for a while; the renderer cuts a steady stretch of it into a loop.
    s.layer(0, HELICOPTER, 0.0, 60, 7.0, 110, reverb=20)
    s.layer(1, SEASHORE, 0.0, 48, 7.0, 60, reverb=0, volume=50)


def blast(s, v):
    # An explosion: the lowest shot, a taiko, a timpani and a crash for the debris.
    s.layer(0, GUNSHOT, 0.0, 30 + v * 2, 1.2, 127, reverb=70)
    s.layer(1, TAIKO, 0.0, 36 + v, 0.8, 127, reverb=70)
    s.layer(2, TIMPANI, 0.0, 33, 1.2, 120, reverb=70)
    s.note(DRUMS, 0.0, KICK, 0.5, 127)
    s.note(DRUMS, 0.03, (CRASH, CHINA, CRASH)[v % 3], 1.2, 100)
    s.layer(3, SEASHORE, 0.05, 40, 1.0, 110, reverb=60)


def freeze(s, v):
    # Liquid nitro: a rising glassy shimmer over a cold hiss.
    s.program(0, CRYSTAL, reverb=80)
    for i, n in enumerate((79, 86, 91, 98)):
        s.note(0, i * 0.06, n + v, 0.8, 100 - 8 * i)
    s.program(1, BREATH, reverb=60)
    s.note(1, 0.0, 84, 0.7, 110)
    s.sweep(1, 0.0, 0.7, 0, -8, 16)
    s.note(DRUMS, 0.0, TRIANGLE, 1.0, 70)


def _coin(s, v, at, channel=7):
    # The pay for a kill: two bright glockenspiel notes a fourth apart.
    s.program(channel, GLOCKENSPIEL, reverb=40)
    base = (83, 81, 84)[v % 3]
    s.note(channel, at, base, 0.12, 112)
    s.note(channel, at + 0.08, base + 5, 0.4, 118)


def _growl(s, v, note, length, bend_to, channel=2):
    # An overdriven guitar low down, bent as it sounds: the rasp under a zombie's voice.
    s.program(channel, OVERDRIVE, reverb=15, volume=90)
    s.note(channel, 0.0, note, length, 105)
    s.sweep(channel, 0.0, length, 0, bend_to, 12)


def enemy_attack(s, v):
    # A walker's bite or claw: a low groan bent down over a rasp, with a dull thud.
    s.program(0, VOICE_OOHS, reverb=20)
    growl = (40, 43, 38, 45)[v % 4]
    s.note(0, 0.0, growl, 0.35, 120)
    s.sweep(0, 0.0, 0.35, 2, -5, 12)
    s.program(1, SYNTH_VOICE, reverb=20)
    s.note(1, 0.0, growl - 12, 0.3, 100)
    _growl(s, v, growl - 12, 0.25, -3)
    s.note(DRUMS, 0.02, (LOW_TOM, KICK, LOW_TOM, SNARE)[v % 4], 0.2, 105)


def beast_attack(s, v):
    # The scorpion's sting, the bear's swipe: a quick snarl and a sharp hit.
    _growl(s, v, 45 + 2 * v, 0.22, -6, channel=0)
    s.program(1, BREATH, reverb=15)
    s.note(1, 0.0, 74 + v, 0.25, 115)
    s.sweep(1, 0.0, 0.25, 3, -4, 10)
    s.note(DRUMS, 0.05, SNARE, 0.15, 110)
    s.note(DRUMS, 0.05, CLAVES, 0.1, 70)


def brute_attack(s, v):
    # The giants, the bandit, the golem, the demon: a deep roar and a blow that lands heavy.
    s.program(0, VOICE_OOHS, reverb=30)
    s.note(0, 0.0, 33 + v, 0.5, 125)
    s.sweep(0, 0.0, 0.5, 3, -4, 14)
    s.program(1, SYNTH_VOICE, reverb=30)
    s.note(1, 0.0, 28 + v, 0.45, 110)
    _growl(s, v, 28 + v, 0.4, -5)
    s.layer(3, TAIKO, 0.12, 38, 0.5, 127, reverb=40)
    s.note(DRUMS, 0.12, KICK, 0.3, 127)


def machine_attack(s, v):
    # The robot, the bulldozer, the jet: a hard mechanical shot with a clank of metal.
    s.layer(0, GUNSHOT, 0.0, 70 + 2 * v, 0.3, 120, reverb=20)
    s.layer(1, AGOGO, 0.0, 60 + v, 0.15, 110, reverb=20)
    s.note(DRUMS, 0.0, COWBELL, 0.1, 90)
    s.note(DRUMS, 0.06, HAT, 0.05, 100)


def enemy_die_gold_coin(s, v):
    # A walker falls and pays: a short dying moan, then the coin.
    s.program(0, VOICE_OOHS, reverb=30)
    s.note(0, 0.0, (45, 41, 47)[v % 3], 0.3, 100)
    s.sweep(0, 0.0, 0.3, 0, -7, 12)
    _growl(s, v, 33 + v, 0.25, -6)
    _coin(s, v, 0.12)


def beast_die(s, v):
    # A beast's yelp that drops away, then the coin.
    s.program(0, VOICE_OOHS, reverb=30)
    s.note(0, 0.0, 57 + v, 0.3, 110)
    s.sweep(0, 0.0, 0.3, 4, -10, 12)
    s.program(1, BREATH, reverb=20)
    s.note(1, 0.0, 80, 0.2, 100)
    _coin(s, v, 0.14)


def brute_die(s, v):
    # A giant's long groan and the thud of it hitting the ground, then the coin.
    s.program(0, VOICE_OOHS, reverb=40)
    s.note(0, 0.0, 31 + v, 0.55, 122)
    s.sweep(0, 0.0, 0.55, 0, -6, 14)
    _growl(s, v, 26 + v, 0.5, -6)
    s.layer(3, TAIKO, 0.35, 33, 0.5, 127, reverb=50)
    s.note(DRUMS, 0.35, KICK, 0.4, 127)
    _coin(s, v, 0.3)


def machine_die(s, v):
    # A machine breaks up: a small blast, scrap rattling down, then the coin.
    s.layer(0, GUNSHOT, 0.0, 38 + 2 * v, 0.6, 127, reverb=50)
    s.note(DRUMS, 0.0, KICK, 0.3, 120)
    s.note(DRUMS, 0.02, CHINA, 0.6, 90)
    s.program(1, AGOGO, reverb=40)
    for i in range(3):
        s.note(1, 0.12 + 0.07 * i, 64 - 5 * i + v, 0.1, 100 - 10 * i)
    _coin(s, v, 0.2)


def zombie_hit(number):
    def hit(s, v):
        # A bullet into a zombie: a wet thud, a different body each of the three.
        s.program(0, MELODIC_TOM, reverb=15)
        s.note(0, 0.0, (36, 41, 33)[number - 1] + v, 0.15, 110)
        s.note(DRUMS, 0.0, (KICK, SNARE, LOW_TOM)[number - 1], 0.15, 100)
        s.program(1, FRET, reverb=10)
        s.note(1, 0.0, 50 + 4 * number, 0.15, 100)
    return hit


def button(s, v):
    # A tap on a button: a dry wood click with a high tick.
    s.note(DRUMS, 0.0, (HIGH_WOOD, CLAVES)[v % 2], 0.08, 100)
    s.program(0, CELESTA, reverb=10)
    s.note(0, 0.0, 96 - 2 * v, 0.08, 55)


RECIPES = {
    "black_witch": black_witch,
    "m15": m15,
    "hammer": hammer,
    "barruda": barruda,
    "gold_boy": gold_boy,
    "eagle_eyes": eagle_eyes,
    "bazooka": bazooka,
    "shotgun_reload": shotgun_reload,
    "helicopter_fire": helicopter_fire,
    "helicopter_coming": helicopter_coming,
    "blast": blast,
    "freeze": freeze,
    "Enemy_Attack": enemy_attack,
    "Enemy_die_Gold_Coin": enemy_die_gold_coin,
    "beast_attack": beast_attack,
    "beast_die": beast_die,
    "brute_attack": brute_attack,
    "brute_die": brute_die,
    "machine_attack": machine_attack,
    "machine_die": machine_die,
    "zombie_hit_1": zombie_hit(1),
    "zombie_hit_2": zombie_hit(2),
    "zombie_hit_3": zombie_hit(3),
    "button": button,
}


def score(stem, variant):
    s = Score(bpm=60.0)
    RECIPES[stem](s, variant)
    return s
