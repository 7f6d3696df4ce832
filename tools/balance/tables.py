"""The game's price tables, read from the C++ headers that are their one source of truth, so
the campaign shops with exactly the prices the armoury charges."""
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def _strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def weapons():
    """Weapon rows: id, name, damage, shots per tap, clip, unlock price and the three packs."""
    text = _strip_comments((ROOT / "Classes/actors/WeaponTable.h").read_text())
    body = text[text.index("ROWS = {{"):]
    row = re.compile(r'\{(\d+), "(\w+)", "[^"]*",(.*?)\{\{\{(\d+), (\d+)\}, \{(\d+), (\d+)\}, \{(\d+), (\d+)\}\}\}\}',
                     re.S)
    out = {}
    for m in row.finditer(body):
        fields = [f.strip() for f in m.group(3).split(",") if f.strip()]
        # damage, shots, lobbed, speed, fire sound, reload sound, pause factor, width,
        # muzzle x, muzzle y, clip, reload interval, unlock price, unlock time
        num = lambda t: float(t.rstrip("f"))
        packs = [(int(m.group(i)), int(m.group(i + 1))) for i in (4, 6, 8)]
        out[int(m.group(1))] = {
            "id": int(m.group(1)), "name": m.group(2), "damage": int(fields[0]),
            "shots": int(fields[1]), "pause_factor": num(fields[6]), "clip": int(fields[10]),
            "unlock_gold": int(fields[12]), "packs": packs,
        }
    if len(out) != 7:
        raise RuntimeError("could not read the weapon table (%d rows)" % len(out))
    return out


def power_ups():
    """Power-up rows: id and the gem price of one unit."""
    text = _strip_comments((ROOT / "Classes/armoury/PowerUpCatalogue.h").read_text())
    row = re.compile(r'\{(30\d), "[^"]*", "[^"]*", "[^"]*", (\d+), (\d+), (\d+)\}')
    out = {int(m.group(1)): {"id": int(m.group(1)), "gems": int(m.group(2)), "unlock_gold": int(m.group(3))}
           for m in row.finditer(text)}
    if len(out) != 4:
        raise RuntimeError("could not read the power-up table")
    return out


def heroes():
    """Hero rows: id and the base of the fire pause."""
    text = _strip_comments((ROOT / "Classes/common/HeroTable.h").read_text())
    row = re.compile(r'\{(10\d), "\w+", "\w+", (\d+), (\d+), \d+, "\w+",\s*"[^"]*", (\d+), (\d+)')
    out = {int(m.group(1)): {"id": int(m.group(1)), "health": int(m.group(2)), "pause_base": int(m.group(3)),
                             "unlock_gems": int(m.group(4)), "unlock_seconds": int(m.group(5))}
           for m in row.finditer(text)}
    if len(out) != 4:
        raise RuntimeError("could not read the hero table")
    return out


def levels():
    """(theme, level) of every playable battle, the tutorial battle left out, in campaign order."""
    found = []
    for path in sorted((ROOT / "assets/levels").glob("theme_*/level_*.txt")):
        theme = int(path.parent.name.split("_")[1])
        level = int(path.stem.split("_")[1])
        if level >= 1:
            found.append((theme, level))
    return sorted(found)
