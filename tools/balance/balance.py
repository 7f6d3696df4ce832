#!/usr/bin/python3
"""Balance run: the campaign from a first-run profile (campaign.py), then the grid: every
level by day and by night with a range of players, each battle in its own process on a copy
of the profile the campaign went into that level with, through the level map and the armoury
to the battle. Writes campaign.jsonl, battles.jsonl and timing.json into the output folder,
then the report (report.py). See docs/balance.md.

    tools/balance/balance.py [--program build/release/zombie-defence] [--out build/balance]
                             [--seeds 100] [--jobs N] [--levels 1-1,2-3] [--sample]
"""
import argparse
import json
import os
import shutil
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import campaign  # noqa: E402
import report  # noqa: E402
import tables  # noqa: E402
from game import NIGHT_AFTER_DAY, Game, copy_profile  # noqa: E402

# Five steps of skill from quick and steady to slow and rough; the middle one is the median
# player the campaign is played with.
# Seeds per choice when CI's sample measures its purchases (the full run: campaign.MEASURE_SEEDS).
SAMPLE_MEASURE_SEEDS = 4


def players():
    """The grid's players: each step of skill with and without power-ups, then the skilled."""
    return [report.player(r, a, pu) for r, a in report.STEPS for pu in (True, False)] + [report.SKILLED]


def parse_levels(text):
    if not text:
        return tables.levels()
    return [tuple(int(n) for n in item.split("-")) for item in text.split(",")]


def grid(game, snapshots, levels, seeds, jobs, log, first_seed=1):
    runs = [(theme, level, day, player, seed) for theme, level in levels for day in (True, False)
            for player in players() for seed in range(first_seed, first_seed + seeds) if (theme, level) in snapshots]

    def play(run):
        theme, level, day, player, seed = run
        profile, clock = snapshots[(theme, level)]
        record = game.play_on_copy(profile, theme, level, clock if day else clock + NIGHT_AFTER_DAY, player, seed)
        record.setdefault("time", "day" if day else "night")
        record["asked"] = "day" if day else "night"
        return record

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(play, runs))
    log("grid: %d battles" % len(results))
    return results


def main():
    root = tables.ROOT
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", default=str(root / "build/release/zombie-defence"))
    parser.add_argument("--out", default=str(root / "build/balance"))
    parser.add_argument("--seeds", type=int, default=100)
    parser.add_argument("--first-seed", type=int, default=1,
                        help="the grid's first seed (fresh seeds try the tuning on battles it never saw)")
    # As many battles at once as the cores this run may use (taskset narrows them).
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--levels", default="", help="theme-level list, e.g. 1-1,2-5 (default: all)")
    parser.add_argument("--no-counting", action="store_true", help="the campaign buys nothing (a quick look)")
    parser.add_argument("--sample", action="store_true",
                        help="CI's short sample: few measuring seeds, one round of shopping; fails only on a "
                             "stall, a dead end or a broken run, not on the targets")
    args = parser.parse_args()

    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    # Profiles are written and flushed after every battle; a memory-backed folder keeps that cheap.
    scratch = Path("/dev/shm") if Path("/dev/shm").is_dir() else out
    game = Game(args.program, Path(scratch) / ("zd-balance-%d" % os.getpid()))
    log = lambda text: print(text, file=sys.stderr, flush=True)
    started = time.monotonic()
    try:
        measuring = (SAMPLE_MEASURE_SEEDS, 1) if args.sample else (campaign.MEASURE_SEEDS, campaign.ROUNDS)
        lines, snapshots = campaign.run(game, args.jobs, log, not args.no_counting, *measuring)
        campaign_seconds = time.monotonic() - started
        (out / "campaign.jsonl").write_text("".join(json.dumps(l) + "\n" for l in lines))
        # The profiles each level was entered with, for tools/balance/tune.py.
        kept = out / "profiles"
        shutil.rmtree(kept, ignore_errors=True)
        kept.mkdir()
        for (theme, level), (profile, clock) in snapshots.items():
            copy_profile(profile, kept / ("level-%d-%d.db" % (theme, level)))
        (kept / "clocks.json").write_text(json.dumps({"%d-%d" % k: v[1] for k, v in snapshots.items()}) + "\n")
        battles = grid(game, snapshots, parse_levels(args.levels), args.seeds, args.jobs, log, args.first_seed)
    finally:
        shutil.rmtree(game.work, ignore_errors=True)
    (out / "battles.jsonl").write_text("".join(json.dumps(b) + "\n" for b in battles))
    total = time.monotonic() - started
    (out / "timing.json").write_text(json.dumps({"campaign_seconds": round(campaign_seconds, 1),
                                                 "total_seconds": round(total, 1), "jobs": args.jobs,
                                                 "seeds": args.seeds, "battles": len(battles)}) + "\n")
    summary = report.write(out)
    log("balance: %d grid battles in %.1f s; report at %s" % (len(battles), total, out / "report.html"))
    if args.sample:
        broken = [c["target"] for c in summary["checks"] if not c["met"] and c["target"].startswith(
            ("no stalls", "the campaign finishes"))]
        for text in broken:
            log("balance sample: NOT met: " + text)
        return 1 if broken else 0
    return 0 if summary["targets_met"] else 1


if __name__ == "__main__":
    sys.exit(main())
