"""Runs the game headless with the built-in player, which goes through the level map and the
armoury by taps (orders: Classes/autoplay/ScreenPlayer.h) and then plays the battle; reads the
profile through the program's own --print-profile. Day or night is the game's own decision at
start, from the clock each run is given (--clock, in UTC)."""
import json
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

# One-time hints of the first-run tutorial battle, counted as done: the campaign starts where a
# new player stands after it (the armoury's first visit still asks for the free M15).
TUTORIAL_DONE = {
    "is_tutorial_on": "bool:false", "isDemoStart": "bool:true", "isDemoZombieTap": "bool:true",
    "isDemoZombieTapSecond": "bool:true", "isCollectGoldCoin": "bool:true", "isPowerUpShown": "bool:true",
    "isGoldCoinBagCollected": "bool:true",
}
# Game seconds after which a run that has not ended is a stall (a battle of the shipped
# scripts lasts two to three minutes; an unlock on the armoury up to four).
MAX_SECONDS = 900
# The first launch: 2023-11-14 10:00 UTC, a morning; night falls at 20:01 of that day.
FIRST_LAUNCH = 1699956000
NIGHT_AFTER_DAY = 11 * 3600


def copy_profile(source, target):
    for suffix in ("", "-wal", "-shm"):
        src, dst = Path(str(source) + suffix), Path(str(target) + suffix)
        dst.unlink(missing_ok=True)
        if src.exists():
            shutil.copyfile(src, dst)
    return target


class Game:
    def __init__(self, program, work, assets=None):
        self.program = str(program)
        # Another asset folder (tune.py's copies with a changed script); None: the build's own.
        self.assets = ["--assets", str(assets)] if assets else []
        self.work = Path(work)
        self.work.mkdir(parents=True, exist_ok=True)
        # Local time is UTC, so the clock given is the clock the day/night rule reads.
        self.env = dict(os.environ, TZ="UTC")

    def _run(self, args, check=True):
        done = subprocess.run([self.program, "--headless", *self.assets, *args], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, env=self.env)
        if check and done.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr.strip()))
        return done

    def fresh_profile(self, path):
        """A profile as the game writes it on its first launch, the tutorial battle done."""
        for suffix in ("", "-wal", "-shm"):
            Path(str(path) + suffix).unlink(missing_ok=True)
        args = ["--profile", str(path), "--scene", "home", "--max-seconds", "0.05", "--log", os.devnull,
                "--clock", str(FIRST_LAUNCH)]
        for key, value in TUTORIAL_DONE.items():
            args += ["--set", "%s=%s" % (key, value)]
        self._run(args)
        return path

    def read_profile(self, path):
        done = self._run(["--profile", str(path), "--print-profile"])
        return {e["key"]: e["value"] for e in map(json.loads, done.stdout.splitlines())}

    def play(self, profile, theme, level, clock, skill, seed, orders=()):
        """From the level map: the orders on the armoury, start, the battle. Returns the
        battle's record, or a stall record when the run hit the time limit."""
        with tempfile.NamedTemporaryFile("r", dir=self.work, suffix=".jsonl") as record:
            args = ["--profile", str(profile), "--scene", "map", "--seed", str(seed), "--clock", str(int(clock)),
                    "--log", os.devnull, "--autoplay", skill, "--autoplay-record", record.name,
                    "--autoplay-orders", " ".join(["theme:%d" % theme, "level:%d" % level, *orders]),
                    "--max-seconds", str(MAX_SECONDS)]
            self._run(args)
            lines = [l for l in record.read().splitlines() if l.strip()]
        if lines:
            return json.loads(lines[-1])
        return {"theme": theme, "level": level, "skill": skill, "seed": seed, "won": False, "ended": "stalled"}

    def shop(self, profile, theme, level, clock, orders, sets=None):
        """The orders on the armoury, then the program ends there (nothing is fought). sets:
        profile values written first (only the measuring copies use it)."""
        args = ["--profile", str(profile), "--scene", "map", "--seed", "1", "--clock", str(int(clock)),
                "--log", os.devnull, "--autoplay", "casual", "--max-seconds", str(MAX_SECONDS),
                "--autoplay-orders", " ".join(["theme:%d" % theme, "level:%d" % level, *orders, "stay"])]
        for key, value in (sets or {}).items():
            args += ["--set", "%s=%s" % (key, value)]
        self._run(args)

    def play_on_copy(self, template, theme, level, clock, skill, seed, orders=()):
        """One battle on a copy of the template profile, which stays as it was."""
        with tempfile.TemporaryDirectory(dir=self.work) as folder:
            profile = copy_profile(template, Path(folder) / "profile.db")
            return self.play(profile, theme, level, clock, skill, seed, orders)
