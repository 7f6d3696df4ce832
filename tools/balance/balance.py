#!/usr/bin/python3
"""Balance run: the campaign from a fresh profile, then every level by day and by night under
many seeds with both skills of the built-in player, in parallel processes. Writes
campaign.jsonl and battles.jsonl (one JSON line per battle) into the output folder, then the
report (report.py). See docs/balance.md.

    tools/balance/balance.py [--program build/release/zombie-defence] [--out build/balance]
                             [--seeds 20] [--jobs N] [--levels 1-1,2-3]
"""
import argparse
import json
import os
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import campaign  # noqa: E402
import report  # noqa: E402
import tables  # noqa: E402
from game import Game  # noqa: E402

SKILLS = ("casual", "skilled")


def parse_levels(text):
    if not text:
        return tables.levels()
    return [tuple(int(n) for n in item.split("-")) for item in text.split(",")]


def grid(game, template, loadouts, levels, seeds, jobs, log):
    runs = [(theme, level, day, skill, seed) for theme, level in levels for day in (True, False)
            for skill in SKILLS for seed in range(1, seeds + 1)]

    def play(run):
        theme, level, day, skill, seed = run
        sets = loadouts.get((theme, level), {})
        return game.battle_on_copy(template, theme, level, day, skill, seed, sets)

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(play, runs))
    log("grid: %d battles" % len(results))
    return results


def main():
    root = tables.ROOT
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=str(root / "build/release/zombie-defence"))
    parser.add_argument("--out", default=str(root / "build/balance"))
    parser.add_argument("--seeds", type=int, default=20)
    # As many battles at once as the cores this run may use (taskset narrows them).
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--levels", default="", help="theme-level list, e.g. 1-1,2-5 (default: all)")
    parser.add_argument("--no-campaign", action="store_true", help="play the grid with the first-run loadout")
    args = parser.parse_args()

    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    # Profiles are written and flushed after every battle; a memory-backed folder keeps that cheap.
    scratch = Path("/dev/shm") if Path("/dev/shm").is_dir() else out
    game = Game(args.program, Path(scratch) / ("zd-balance-%d" % os.getpid()))
    log = lambda text: print(text, file=sys.stderr, flush=True)
    started = time.monotonic()

    loadouts, lines = {}, []
    if not args.no_campaign:
        lines, loadouts = campaign.run(game, 1000, log)
    campaign_seconds = time.monotonic() - started
    (out / "campaign.jsonl").write_text("".join(json.dumps(l) + "\n" for l in lines))

    template = game.fresh_profile(game.work / "template.db")
    battles = grid(game, template, loadouts, parse_levels(args.levels), args.seeds, args.jobs, log)
    (out / "battles.jsonl").write_text("".join(json.dumps(b) + "\n" for b in battles))
    total = time.monotonic() - started
    (out / "timing.json").write_text(json.dumps({"campaign_seconds": round(campaign_seconds, 1),
                                                 "total_seconds": round(total, 1), "jobs": args.jobs,
                                                 "battles": len(battles) + len(lines)}) + "\n")
    report.write(out)
    log("balance: %d battles in %.1f s; report at %s" % (len(battles) + len(lines), total, out / "report.html"))
    for f in game.work.glob("*"):
        f.unlink()
    game.work.rmdir()


if __name__ == "__main__":
    main()
