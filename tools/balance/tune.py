#!/usr/bin/python3
"""Tries variants of one level script against the profile a balance run entered that level
with (build/balance/profiles): every player of the grid by day and by night, a few seeds, on
a copy of the assets, and prints the win rates. For tuning a script before a full run.

    tools/balance/tune.py 1-3 [--stretch 1.0,1.2] [--seeds 20] [--script FILE] [--from build/balance]
                          [--orders "unlock:3 ammo:3:2"] [--players skilled,0.40-0.30-pu]

--orders: armoury orders (ScreenPlayer's) carried out on the copy first, with gold and gems
topped up, to see what a purchase would do for every player at that level.
"""
import argparse
import json
import os
import shutil
import sys
import tempfile
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import balance  # noqa: E402
import tables  # noqa: E402
from game import NIGHT_AFTER_DAY, Game, copy_profile  # noqa: E402


def stretched(text, factor):
    out = []
    for line in text.split("\n")[:-1]:
        parts = line.split("_")
        if len(parts) >= 3 and parts[2].strip().isdigit():
            parts[2] = str(max(1, round(int(parts[2]) * factor)))
        out.append("_".join(parts))
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("level")
    parser.add_argument("--stretch", default="1.0")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--script", default="", help="a script file to try instead of the shipped one")
    parser.add_argument("--program", default=str(tables.ROOT / "build/release/zombie-defence"))
    parser.add_argument("--from", dest="source", default=str(tables.ROOT / "build/balance"))
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--orders", default="", help="armoury orders on the copy of the profile first")
    parser.add_argument("--players", default="", help="comma-separated players (default: the grid's)")
    args = parser.parse_args()
    theme, level = (int(n) for n in args.level.split("-"))
    source = Path(args.source) / "profiles"
    clock = json.loads((source / "clocks.json").read_text())[args.level]
    assets = Path(args.program).parent / "assets"
    script = Path(args.script).read_text() if args.script else \
        (tables.ROOT / ("assets/levels/theme_%d/level_%d.txt" % (theme, level))).read_text()
    with tempfile.TemporaryDirectory(dir="/dev/shm" if Path("/dev/shm").is_dir() else None) as work:
        work = Path(work)
        for factor in [float(f) for f in args.stretch.split(",")]:
            copy = work / "assets"
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(assets, copy, symlinks=True)
            (copy / ("levels/theme_%d/level_%d.txt" % (theme, level))).write_text(stretched(script, factor))
            game = Game(args.program, work / "runs", assets=copy)
            template = source / ("level-%s.db" % args.level)
            if args.orders:
                template = copy_profile(template, work / "ordered.db")
                game.shop(template, theme, level, clock, args.orders.split(),
                          {"gold_score": "int:1000000", "gems_score": "int:1000000"})
            players = args.players.split(",") if args.players else balance.players()
            runs = [(day, p, s) for day in (True, False) for p in players for s in range(1, args.seeds + 1)]
            with ThreadPoolExecutor(max_workers=args.jobs) as pool:
                results = list(pool.map(lambda r: (r, game.play_on_copy(
                    template, theme, level, clock if r[0] else clock + NIGHT_AFTER_DAY,
                    r[1], r[2])), runs))
            wins, ends = defaultdict(int), defaultdict(lambda: defaultdict(int))
            health = defaultdict(list)
            for (day, p, _), rec in results:
                if p == "skilled":
                    health[day].append(rec.get("health_left", 0) / max(1, rec.get("health_max", 1)) if rec.get("won") else 0)
                wins[(day, p)] += 1 if rec.get("won") else 0
                if not rec.get("won"):
                    ends[day][rec.get("ended")] += 1
            for day in (True, False):
                skilled = ("  skilled health %.0f%%" % (100 * sorted(health[day])[len(health[day]) // 2])
                           if health[day] else "")
                print("x%.2f %-5s %s%s  %s" % (factor, "day" if day else "night", " ".join(
                    "%3.0f" % (100 * wins[(day, p)] / args.seeds) for p in players), skilled, dict(ends[day])))


if __name__ == "__main__":
    main()
