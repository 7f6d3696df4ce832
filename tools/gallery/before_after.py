#!/usr/bin/python3
"""Puts a state's picture from two gallery runs side by side (left before, right after), for
docs/gallery.md.

    tools/gallery/before_after.py BEFORE_DIR AFTER_DIR OUT_DIR STATE[@WxH] [STATE...]

A state without a size is taken at 1136x640. Writes OUT_DIR/before-after-STATE.png.
Needs matplotlib (Debian's python3-matplotlib)."""
import os
import sys

import matplotlib.image as image
import numpy as np


def side_by_side(before, after, gap=12):
    a, b = image.imread(before)[..., :3], image.imread(after)[..., :3]
    h = max(a.shape[0], b.shape[0])
    out = np.ones((h, a.shape[1] + gap + b.shape[1], 3), dtype=a.dtype)
    out[: a.shape[0], : a.shape[1]] = a
    out[: b.shape[0], a.shape[1] + gap :] = b
    return out


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    before, after, out = argv[1:4]
    os.makedirs(out, exist_ok=True)
    for state in argv[4:]:
        stem, _, size = state.partition("@")
        name = stem + "-" + (size or "1136x640")
        picture = side_by_side(os.path.join(before, name + ".png"), os.path.join(after, name + ".png"))
        image.imsave(os.path.join(out, "before-after-" + stem + ".png"), picture)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
