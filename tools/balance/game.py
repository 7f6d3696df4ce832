"""Runs the game headless for one battle played by the built-in player, and reads and writes
the profile through the program's own options (--set and --print-profile)."""
import json
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

# One-time hints that would stop a battle for the first-run tutorial.
TUTORIAL_DONE = {
    "is_tutorial_on": "bool:false", "isDemoStart": "bool:true", "isDemoZombieTap": "bool:true",
    "isDemoZombieTapSecond": "bool:true", "isCollectGoldCoin": "bool:true", "isPowerUpShown": "bool:true",
    "isGoldCoinBagCollected": "bool:true",
}
# Game seconds after which a battle that has not ended counts as lost (a battle of the
# shipped scripts lasts about two minutes, the 10 s lead-in included).
MAX_SECONDS = 600


class Game:
    def __init__(self, program, work):
        self.program = str(program)
        self.work = Path(work)
        self.work.mkdir(parents=True, exist_ok=True)

    def _run(self, args, check=True):
        done = subprocess.run([self.program, "--headless", *args], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
        if check and done.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr.strip()))
        return done

    def fresh_profile(self, path):
        """A profile as the game writes it on its first launch."""
        for suffix in ("", "-wal", "-shm"):
            Path(str(path) + suffix).unlink(missing_ok=True)
        self._run(["--profile", str(path), "--scene", "home", "--max-seconds", "0.05", "--log", os.devnull])
        return path

    def read_profile(self, path):
        done = self._run(["--profile", str(path), "--print-profile"])
        return {e["key"]: e["value"] for e in map(json.loads, done.stdout.splitlines())}

    def battle(self, profile, theme, level, day, skill, seed, sets=None):
        """Plays one battle on the profile (changed in place) and returns its record."""
        values = dict(TUTORIAL_DONE)
        values.update({"currentSelectedTheme": "int:%d" % theme, "selectedLevel": "int:%d" % level,
                       "is_day_or_night": "int:%d" % (1 if day else 0)})
        values.update(sets or {})
        with tempfile.NamedTemporaryFile("r", dir=self.work, suffix=".jsonl") as record:
            args = ["--profile", str(profile), "--scene", "battle", "--seed", str(seed),
                    "--log", os.devnull, "--autoplay", skill, "--autoplay-record", record.name,
                    "--max-seconds", str(MAX_SECONDS)]
            for key, value in values.items():
                args += ["--set", "%s=%s" % (key, value)]
            self._run(args)
            lines = [l for l in record.read().splitlines() if l.strip()]
        if lines:
            return json.loads(lines[-1])
        return {"theme": theme, "level": level, "time": "day" if day else "night", "skill": skill, "seed": seed,
                "won": False, "timeout": True}

    def battle_on_copy(self, template, theme, level, day, skill, seed, sets=None):
        """One battle on a copy of the template profile, which stays as it was."""
        with tempfile.TemporaryDirectory(dir=self.work) as folder:
            profile = Path(folder) / "profile.db"
            shutil.copyfile(template, profile)
            return self.battle(profile, theme, level, day, skill, seed, sets)
