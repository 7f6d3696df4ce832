#!/usr/bin/env python3
"""Renders every sound of the manifest: writes each one's score as a MIDI file, plays it
through FluidSynth with a General MIDI soundfont, trims or loops the result, sets its level
from the manifest, and encodes it as OGG Vorbis under the sound's stem.

    render.py --manifest assets/manifest.json --out build/dev/assets [--jobs N] [--cache DIR]

With --cache, a finished set is kept under a key made of everything that shapes the output
(these scripts, the manifest's sounds, the soundfont, the synthesizer's and encoder's
versions), so another build tree with the same inputs copies it instead of rendering again.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
# The scripts are read from the source tree; no compiled copies are left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import effects  # noqa: E402
import music  # noqa: E402
import wavio  # noqa: E402

RATE = 44100
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
CEILING_DB = -1.5  # no sample above this, so nothing clips after encoding (Vorbis overshoots a little)
OGG_QUALITY = "4"


def variant_files(entry):
    """The files of a sound: its stem, then stem-2, stem-3... for the other takes."""
    stem = os.path.splitext(entry["name"])[0]
    count = int(entry.get("variants", 1))
    return [(stem, v, stem if v == 0 else f"{stem}-{v + 1}") for v in range(count)]


def render_midi(score, tail_beats, work, name):
    mid = os.path.join(work, name + ".mid")
    wav = os.path.join(work, name + ".raw.wav")
    score.save(mid, tail_beats)
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-r", str(RATE), "-g", "0.5", "-O", "float",
                    "-T", "wav", "-F", wav, SOUNDFONT, mid],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return wavio.read(wav)


def level_db(x, window=None):
    """RMS in dBFS: over the whole signal, or the loudest window of that many samples."""
    mono = x.mean(axis=1) if x.ndim == 2 else x
    power = mono.astype(np.float64) ** 2
    if window and len(power) > window:
        c = np.concatenate(([0.0], np.cumsum(power)))
        power = (c[window:] - c[:-window]) / window
        peak = power.max()
    else:
        peak = power.mean()
    return 10 * np.log10(max(peak, 1e-20))


def trim_effect(x, longest):
    """Mono, from the first sound to where it has died away 60 dB, with a short fade."""
    mono = x.mean(axis=1)
    level = np.abs(mono)
    peak = level.max()
    if peak <= 0:
        return mono[:RATE // 10]
    loud = np.nonzero(level > peak * 1e-3)[0]
    start = max(0, loud[0] - 16)
    end = min(len(mono), loud[-1] + 1, start + int(longest * RATE))
    out = mono[start:end].copy()
    fade = min(len(out) // 4, int(0.02 * RATE))
    out[len(out) - fade:] *= np.linspace(1.0, 0.0, fade)
    return out


def wrap_loop(x, loop_samples):
    """A loop that sounds as if it had always been playing: what rings past the end (reverb,
    releases) is added back onto the start, as the next time round would hear it."""
    out = x[:loop_samples].copy()
    tail = x[loop_samples:]
    while len(tail):
        n = min(len(tail), loop_samples)
        out[:n] += tail[:n]
        tail = tail[n:]
    return out


def crossfade_loop(x, start, loop_samples, fade_samples):
    """A steady texture cut into a loop: the stretch after the loop fades into its start."""
    seg = x[start:start + loop_samples + fade_samples]
    out = seg[:loop_samples].copy()
    t = np.linspace(0.0, np.pi / 2, fade_samples)
    fade_in, fade_out = np.sin(t), np.cos(t)
    shape = (-1, 1) if out.ndim == 2 else (-1,)
    out[:fade_samples] = (seg[:fade_samples] * fade_in.reshape(shape) +
                          seg[loop_samples:loop_samples + fade_samples] * fade_out.reshape(shape))
    return out


def beat_period(x, shortest, longest):
    """The strongest repeat of a steady texture's loudness (a rotor's beat), in samples."""
    hop = 64
    env = np.sqrt(np.convolve(x ** 2, np.ones(hop) / hop, mode="valid")[::hop])
    env = env - env.mean()
    corr = np.correlate(env, env, mode="full")[len(env) - 1:]
    lo, hi = int(shortest * RATE / hop), int(longest * RATE / hop)
    return (lo + int(np.argmax(corr[lo:hi]))) * hop


def set_level(x, target_db, window):
    gain_db = target_db - level_db(x, window)
    peak = np.abs(x).max()
    if peak > 0:
        gain_db = min(gain_db, CEILING_DB - 20 * np.log10(peak))
    return x * (10 ** (gain_db / 20))


def encode(x, path_ogg, work, name):
    wav = os.path.join(work, name + ".wav")
    wavio.write16(wav, x, RATE)
    # A serial number from the name, not a random one, so the same inputs give the same bytes.
    serial = int.from_bytes(hashlib.sha256(name.encode()).digest()[:4], "little") & 0x7FFFFFFF
    subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-s", str(serial), "-o", path_ogg, wav], check=True)


def render_one(job):
    entry, stem, variant, file_stem, out_dir = job
    kind = entry.get("kind", "effect")
    target = float(entry["level"])
    with tempfile.TemporaryDirectory() as work:
        if kind == "music":
            score, loop_beats, tail = music.score(stem)
            if bool(loop_beats) != bool(entry.get("loop")):
                raise ValueError(f"{stem}: the manifest and the score disagree on looping")
            raw = render_midi(score, tail, work, file_stem)
            if loop_beats:
                x = wrap_loop(raw, int(round(score.seconds(loop_beats) * RATE)))
            else:
                x = raw[:int(round(score.seconds(score.end + tail) * RATE))].copy()
                # Played once: it ends where it has died away 60 dB, with a short fade.
                level = np.abs(x).max(axis=1)
                x = x[:int(np.nonzero(level > level.max() * 1e-3)[0][-1]) + 1]
                fade = min(len(x) // 4, int(0.5 * RATE))
                x[-fade:] *= np.linspace(1.0, 0.0, fade).reshape(-1, 1)
            x = set_level(x, target, None)
        elif kind == "loop":
            raw = render_midi(effects.score(stem, variant), 0.5, work, file_stem).mean(axis=1)
            # A whole number of the rotor's beats, so the crossfade lays beat on beat.
            period = beat_period(raw[RATE:5 * RATE], 0.04, 0.5)
            beats = max(1, round(float(entry.get("seconds", 2.0)) * RATE / period))
            x = crossfade_loop(raw, int(1.0 * RATE), beats * period, int(0.25 * RATE))
            x = set_level(x, target, None)
        else:
            raw = render_midi(effects.score(stem, variant), 1.5, work, file_stem)
            x = trim_effect(raw, float(entry.get("seconds", 2.0)))
            x = set_level(x, target, int(0.4 * RATE))
        folder = os.path.join(out_dir, entry.get("folder", "audios"))
        encode(x, os.path.join(folder, file_stem + ".ogg"), work, file_stem)
    return file_stem


def cache_key(manifest_sounds):
    h = hashlib.sha256()
    for name in sorted(os.listdir(HERE)):
        if name.endswith(".py"):
            with open(os.path.join(HERE, name), "rb") as f:
                h.update(name.encode() + f.read())
    h.update(json.dumps(manifest_sounds, sort_keys=True).encode())
    st = os.stat(SOUNDFONT)
    h.update(f"{SOUNDFONT}:{st.st_size}".encode())
    for tool in (["fluidsynth", "--version"], ["oggenc", "--version"]):
        h.update(subprocess.run(tool, capture_output=True, text=True).stdout.encode())
    return h.hexdigest()[:16]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--cache", default="")
    args = parser.parse_args()

    with open(args.manifest) as f:
        sounds = json.load(f)["sounds"]
    files = []
    for entry in sounds:
        folder = entry.get("folder", "audios")
        os.makedirs(os.path.join(args.out, folder), exist_ok=True)
        for stem, variant, file_stem in variant_files(entry):
            files.append((entry, stem, variant, file_stem, args.out))
            # A file of another format under the same stem would be found first; none stays.
            for ext in (".wav", ".mp3"):
                stale = os.path.join(args.out, folder, file_stem + ext)
                if os.path.exists(stale):
                    os.remove(stale)

    cached = os.path.join(args.cache, cache_key(sounds)) if args.cache else ""
    relative = [os.path.join(e.get("folder", "audios"), fs + ".ogg") for e, _, _, fs, _ in files]
    if cached and all(os.path.isfile(os.path.join(cached, r)) for r in relative):
        for r in relative:
            shutil.copyfile(os.path.join(cached, r), os.path.join(args.out, r))
        print(f"sound: {len(files)} files copied from {cached}")
        return 0

    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        # The long music first, so the short effects fill the other workers meanwhile.
        order = sorted(files, key=lambda j: j[0].get("kind") != "music")
        done = list(pool.map(render_one, order))
    if cached:
        # Staged under a name of this process and moved in whole, so a tree building at the
        # same time never copies half a set; if another got there first, its set stays.
        staging = f"{cached}.part{os.getpid()}"
        for r in relative:
            os.makedirs(os.path.dirname(os.path.join(staging, r)), exist_ok=True)
            shutil.copyfile(os.path.join(args.out, r), os.path.join(staging, r))
        shutil.rmtree(cached, ignore_errors=True)
        try:
            os.rename(staging, cached)
        except OSError:
            shutil.rmtree(staging, ignore_errors=True)
    print(f"sound: {len(done)} files rendered into {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
