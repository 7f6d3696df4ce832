#!/usr/bin/env python3
"""Prints a table of every sound the manifest names, as the build made them: length, level,
peak and, for the loops, the seam.

    measure.py --manifest assets/manifest.json --assets build/dev/assets

  rms       RMS over the whole file, dBFS (for music, its loudness as heard over time)
  loudest   RMS of the loudest 400 ms, dBFS (for effects, how loud one lands)
  peak      the largest sample, dBFS (below 0: nothing clips)
  seam      for loops: the step from the last sample to the first, beside the largest and
            the 99.9th-percentile step between neighbouring samples anywhere in the track;
            the seam is clean when it is no larger than the track's own largest step.
Exits 1 when a file is missing, clips, or a loop's seam is not clean.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

# The scripts are read from the source tree; no compiled copies are left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import wavio  # noqa: E402
from render import variant_files  # noqa: E402


def decode(path):
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "x.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
        with open(wav, "rb") as f:
            rate = int.from_bytes(f.read(28)[24:28], "little")
        return wavio.read(wav), rate


def db(value):
    return 20 * np.log10(max(value, 1e-10))


def measure(x, rate, loop):
    mono = x.mean(axis=1)
    power = mono.astype(np.float64) ** 2
    window = int(0.4 * rate)
    if len(power) > window:
        c = np.concatenate(([0.0], np.cumsum(power)))
        loudest = ((c[window:] - c[:-window]) / window).max()
    else:
        loudest = power.mean()
    row = {"seconds": len(x) / rate, "channels": x.shape[1], "rms": 10 * np.log10(max(power.mean(), 1e-20)),
           "loudest": 10 * np.log10(max(loudest, 1e-20)), "peak": db(np.abs(x).max())}
    if loop:
        steps = np.abs(np.diff(x, axis=0)).max(axis=1)
        row["seam"] = float(np.abs(x[0] - x[-1]).max())
        row["step_max"] = float(steps.max())
        row["step_p999"] = float(np.percentile(steps, 99.9))
    return row


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--assets", required=True)
    args = parser.parse_args()
    with open(args.manifest) as f:
        sounds = json.load(f)["sounds"]
    faults = 0
    print(f"{'file':<28} {'kind':<7} {'ch':>2} {'length s':>8} {'rms dB':>7} {'loudest':>7} {'peak dB':>7}  seam")
    for entry in sounds:
        for _, _, file_stem in variant_files(entry):
            path = os.path.join(args.assets, entry.get("folder", "audios"), file_stem + ".ogg")
            if not os.path.isfile(path):
                print(f"{file_stem + '.ogg':<28} MISSING")
                faults += 1
                continue
            x, rate = decode(path)
            r = measure(x, rate, entry.get("loop", False))
            seam = ""
            if "seam" in r:
                clean = r["seam"] <= r["step_max"]
                faults += 0 if clean else 1
                seam = (f"step {r['seam']:.4f} vs track max {r['step_max']:.4f}, p99.9 {r['step_p999']:.4f}"
                        f" {'clean' if clean else 'NOT CLEAN'}")
            if r["peak"] >= 0.0:
                faults += 1
                seam += " CLIPS"
            print(f"{file_stem + '.ogg':<28} {entry.get('kind', 'effect'):<7} {r['channels']:>2} {r['seconds']:>8.2f}"
                  f" {r['rms']:>7.1f} {r['loudest']:>7.1f} {r['peak']:>7.1f}  {seam}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
