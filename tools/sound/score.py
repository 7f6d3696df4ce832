"""A score: notes, programs and controller moves on the sixteen channels of a General MIDI
synthesizer, in beats, saved as a standard MIDI file for FluidSynth to play."""

import mido

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
DRUMS = 9  # the General MIDI percussion channel
TICKS = 480


def pitch(name):
    """'C4' is 60, 'F#3' 54, 'Bb5' 82; a number stays a number."""
    if isinstance(name, int):
        return name
    letter, rest = name[0], name[1:]
    value = NOTE_NAMES[letter]
    while rest and rest[0] in "#b":
        value += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return value + 12 * (int(rest) + 1)


class Score:
    def __init__(self, bpm=60.0):
        self.bpm = bpm
        self.events = []  # (beat, order, channel, message)
        self.end = 0.0

    def seconds(self, beats):
        return beats * 60.0 / self.bpm

    def _add(self, beat, order, message):
        self.events.append((beat, order, message))
        self.end = max(self.end, beat)

    def program(self, channel, program, volume=100, pan=64, reverb=40, chorus=0, beat=0.0):
        self._add(beat, 0, mido.Message("control_change", channel=channel, control=0, value=0))
        self._add(beat, 0, mido.Message("program_change", channel=channel, program=program))
        self.control(channel, 7, volume, beat)
        self.control(channel, 10, pan, beat)
        self.control(channel, 91, reverb, beat)
        self.control(channel, 93, chorus, beat)
        # A bend range of 12 semitones, so effects can sweep a whole octave.
        for control, value in ((101, 0), (100, 0), (6, 12), (38, 0)):
            self.control(channel, control, value, beat)

    def layer(self, channel, program, beat, note, length, velocity=100, reverb=40, volume=100):
        """One patch on its own channel sounding one note: a layer of an effect."""
        self.program(channel, program, volume=volume, reverb=reverb)
        self.note(channel, beat, note, length, velocity)

    def orchestra(self, players):
        """Programs channels 0, 1, ... from (program, volume, pan, reverb[, chorus]) rows."""
        for channel, row in enumerate(players):
            program, volume, pan, reverb = row[:4]
            self.program(channel, program, volume=volume, pan=pan, reverb=reverb, chorus=row[4] if len(row) > 4 else 0)

    def control(self, channel, control, value, beat):
        self._add(beat, 1, mido.Message("control_change", channel=channel, control=control,
                                        value=max(0, min(127, int(value)))))

    def bend(self, channel, beat, semitones):
        """A pitch bend in semitones (the range set by program() is 12)."""
        value = max(-8192, min(8191, int(round(semitones / 12.0 * 8192))))
        self._add(beat, 1, mido.Message("pitchwheel", channel=channel, pitch=value))

    def sweep(self, channel, start, length, from_semitones, to_semitones, steps=24):
        for i in range(steps + 1):
            t = i / steps
            self.bend(channel, start + length * t, from_semitones + (to_semitones - from_semitones) * t)

    def note(self, channel, beat, note, length, velocity=90):
        n = pitch(note)
        self._add(beat, 2, mido.Message("note_on", channel=channel, note=n, velocity=max(1, min(127, int(velocity)))))
        # Offs sort before ons at the same tick, so a repeated note is not cut by its own end.
        self._add(beat + length, -1, mido.Message("note_off", channel=channel, note=n, velocity=0))

    def chord(self, channel, beat, notes, length, velocity=80):
        for n in notes:
            self.note(channel, beat, n, length, velocity)

    def save(self, path, tail_beats=0.0):
        """Writes the file; an idle controller event at end + tail keeps the render going so
        the last notes ring out."""
        tail_at = self.end + tail_beats
        events = sorted(self.events, key=lambda e: (e[0], e[1]))
        events.append((tail_at, 3, mido.Message("control_change", channel=15, control=110, value=0)))
        midi = mido.MidiFile(type=0, ticks_per_beat=TICKS)
        track = mido.MidiTrack()
        midi.tracks.append(track)
        track.append(mido.MetaMessage("set_tempo", tempo=int(round(60_000_000 / self.bpm)), time=0))
        now = 0
        for beat, _, message in events:
            tick = int(round(beat * TICKS))
            track.append(message.copy(time=tick - now))
            now = tick
        track.append(mido.MetaMessage("end_of_track", time=0))
        midi.save(path)
