#!/usr/bin/env python3
"""Records the first-day demo (assets/demo/first-day.txt) by playing the real program headless.

Each step replays the script so far with a fixed seed and clock, reads a dump of the screen,
and adds the next taps where a player would put them: on zombies (aimed ahead of their walk),
on coins and the coin bag, on the power-ups the training asks for or a crowded field needs,
and on the buttons of the popups and screens between the battles. Run it again whenever the
battle's behaviour changes, from the repository's root:

    python3 assets/demo/record-first-day.py build/dev/zombie-defence
"""
import json, os, subprocess, sys, tempfile

SEED, CLOCK = 5, 1699972200
HEADER = """# A new player's first day: the splash, the training battle (shoot, collect the gold, throw the
# bomb, pick up the coin bag), the armoury's first visit (unlock the M15, start), level 1 of the
# city won with the M15, and the daily reward collected on the level map.
# Recorded by assets/demo/record-first-day.py from scene dumps of a headless run started as
#   zombie-defence --headless --profile NEW.db --seed 5 --clock 1699972200 --script first-day.txt
# and repeats exactly with that seed and clock. Lines "#@ NAME SECONDS" mark where the journey
# reaches each screen; the end-to-end test looks at the screen there.
"""
GRID_X = 240


class Recorder:
    def __init__(self, program):
        self.program = program
        self.lines = []
        self.marks = []
        self.work = tempfile.mkdtemp(prefix="zd-demo-")

    def tap(self, t, x, y):
        self.lines.append(f"at {t:.3f} tap {x:.0f} {y:.0f}")

    def mark(self, name, t):
        """Notes where the journey reaches a screen; the end-to-end test looks there."""
        self.marks.append(f"#@ {name} {t:.3f}")

    def run(self, until, early=None):
        """Replays the taps so far on a new profile; dumps at `until` (and at `early`)."""
        db = os.path.join(self.work, "p.db")
        for tail in ("", "-wal", "-shm"):
            if os.path.exists(db + tail):
                os.remove(db + tail)
        dump, first = os.path.join(self.work, "d.json"), os.path.join(self.work, "e.json")
        script = list(self.lines)
        if early is not None:
            script.append(f"at {early:.3f} dump {first}")
        script += [f"at {until:.3f} dump {dump}", f"at {until + 0.01:.3f} quit"]
        path = os.path.join(self.work, "s.txt")
        with open(path, "w") as f:
            f.write("\n".join(script) + "\n")
        subprocess.run([self.program, "--headless", "--profile", db, "--script", path, "--seed", str(SEED),
                        "--clock", str(CLOCK)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        d = json.load(open(dump))
        return (json.load(open(first)), d) if early is not None else d


def nodes(d, pred):
    out = []

    def walk(n, shown):
        shown = shown and n["visible"]
        if shown and pred(n):
            out.append(n)
        for c in n["children"]:
            walk(c, shown)

    walk(d["root"], True)
    return out


def centre(n):
    b = n["box"]
    return (b[0] + b[2] / 2, b[1] + b[3] / 2)


def button(d, image):
    found = nodes(d, lambda n: n["image"] == image and "MenuItem" in n["class"])
    return found[0] if found else None


def texts(d):
    return [n["text"] for n in nodes(d, lambda n: n["text"])]


def has_class(d, cls):
    return bool(nodes(d, lambda n: n["class"] == cls))


def dying(n):
    return n.get("animation") == "death" or any(dying(c) for c in n["children"])


def zombies(d):
    return {n["tag"]: n for n in nodes(d, lambda n: n["class"] == "ZombieLayer" and not dying(n))}


def coins(d):
    return nodes(d, lambda n: n["image"] in ("skeleton_coin.json", "skeleton_kaboom_gold.json"))


def loaded(d):
    return len(nodes(d, lambda n: n["image"] == "clip_enable.png"))


def power_up(d, tag):
    found = nodes(d, lambda n: n["class"] == "PowerUpMenuItem" and n["tag"] == tag)
    return found[0] if found else None


def power_count(d, tag):
    p = power_up(d, tag)
    if not p:
        return 0
    for label in nodes({"root": p}, lambda n: n["class"] == "Label"):
        try:
            return int(label["text"])
        except ValueError:
            pass
    return 0


class Battle:
    """One decision: taps planned from time t until the returned time."""

    def __init__(self, rec, fire_pause, burst):
        self.rec, self.fire_pause, self.burst = rec, fire_pause, burst

    def step(self, t, pre, d):
        rec = self.rec
        zs, zp = zombies(d), zombies(pre)

        def ahead(tag, s):
            x, y = centre(zs[tag])
            if tag in zp:
                px, py = centre(zp[tag])
                return x + (x - px) / 0.5 * s, y + (y - py) / 0.5 * s
            return x, y

        k = 0
        for c in coins(d):
            rec.tap(t + 0.02 + 0.05 * k, c["box"][0], c["box"][1])
            k += 1
        base = t + 0.05 + 0.05 * k
        bag = button(d, "potli.png")
        if bag:
            rec.tap(base, *centre(bag))
            return base + 1.5
        if any("use bomb" in x for x in texts(d)):
            rec.tap(base, *centre(power_up(d, 301)))
            if zs:
                tag = min(zs, key=lambda g: zs[g]["box"][0])
                rec.tap(base + 0.3, *ahead(tag, 0.35))
            return base + 1.0
        targets = [g for g in zs if zs[g]["box"][0] > GRID_X]
        at_hero = [g for g in zs if zs[g]["box"][0] <= GRID_X]
        near = [g for g in zs if zs[g]["box"][0] < 450]
        if at_hero:
            if power_count(d, 303) > 0:
                rec.tap(base, *centre(power_up(d, 303)))
                return base + 0.8
            for p in (301, 302):
                if power_count(d, p) > 0:
                    rec.tap(base, *centre(power_up(d, p)))
                    rec.tap(base + 0.3, *ahead(at_hero[0], 0.35))
                    return base + 1.0
        if not targets:
            return t + 1.0
        tag = min(targets, key=lambda g: zs[g]["box"][0])
        if len(near) >= 2 and power_count(d, 303) > 0:
            rec.tap(base, *centre(power_up(d, 303)))
            return base + 0.8
        if near and zs[tag]["box"][0] < 380 and power_count(d, 301) > 0:
            rec.tap(base, *centre(power_up(d, 301)))
            rec.tap(base + 0.3, *ahead(tag, 0.35))
            return base + 1.0
        if loaded(d) == 0:
            if near and power_count(d, 302) > 0:
                rec.tap(base, *centre(power_up(d, 302)))
                rec.tap(base + 0.3, *ahead(tag, 0.35))
                return base + 1.0
            return t + 3.5  # taps hold the reload back; let the gun fill up
        n = max(1, min(self.burst, loaded(d)))
        for i in range(n):
            when = base + i * (self.fire_pause + 0.02)
            rec.tap(when, *ahead(tag, when - t))
        return base + n * (self.fire_pause + 0.02)


def fight(rec, t, fire_pause, burst, limit=400.0):
    battle = Battle(rec, fire_pause, burst)
    while t < limit:
        pre, d = rec.run(t, early=t - 0.5)
        if has_class(d, "NewHumanUnlockPopUpLayer"):
            return t, d
        if has_class(d, "GameOverPopUpLayer"):
            sys.exit(f"lost the battle at {t:.1f} s")
        t = battle.step(t, pre, d)
    sys.exit("the battle did not end")


def wait_for(rec, t, test, step=0.5, limit=60.0):
    end = t + limit
    while t < end:
        d = rec.run(t)
        if test(d):
            return t, d
        t += step
    sys.exit(f"gave up waiting at {t:.1f} s")


def press(rec, t, d, image):
    b = button(d, image)
    if not b:
        sys.exit(f"no {image} at {t:.1f} s")
    rec.tap(t + 0.05, *centre(b))


def main():
    rec = Recorder(sys.argv[1] if len(sys.argv) > 1 else "build/dev/zombie-defence")
    out = sys.argv[2] if len(sys.argv) > 2 else "assets/demo/first-day.txt"
    # The splash, then the training battle once its first hint shows.
    t, d = wait_for(rec, 18.0, lambda d: any("Tap on the zombie" in x for x in texts(d)))
    t, d = fight(rec, t, fire_pause=1.2, burst=1)
    print(f"training won at {t:.1f} s")
    t, d = wait_for(rec, t, lambda d: button(d, "victory_continue.png") is not None)
    rec.mark("training-won", t)
    press(rec, t, d, "victory_continue.png")
    # The armoury's first visit: unlock the M15, then start.
    t, d = wait_for(rec, t + 0.5, lambda d: d["scene"] == "_FightPreparationLayer" and
                    any("Unlock this weapon" in x for x in texts(d)))
    rec.mark("armoury", t)
    entry = nodes(d, lambda n: n["class"] == "WeaponScrollItem" and n["tag"] == 2)[0]
    unlock = nodes({"root": entry}, lambda n: n["image"] == "unlock_with_gold.png" and "MenuItem" in n["class"])[0]
    rec.tap(t + 0.05, *centre(unlock))
    t, d = wait_for(rec, t + 0.5, lambda d: any("All set" in x for x in texts(d)))
    rec.mark("armoury-set", t)
    press(rec, t, d, "start_btn.png")
    # Level 1, with the M15 in hand once the field is up.
    t, d = wait_for(rec, t + 1.0, lambda d: d["scene"] == "_GamePlayLayer" and loaded(d) > 0)
    rec.mark("level1", t)
    t, d = fight(rec, t, fire_pause=0.24, burst=5)
    print(f"level 1 won at {t:.1f} s")
    t, d = wait_for(rec, t, lambda d: button(d, "victory_continue.png") is not None)
    rec.mark("level1-won", t)
    press(rec, t, d, "victory_continue.png")
    # The level map opens the daily reward; collect it.
    t, d = wait_for(rec, t + 0.5, lambda d: button(d, "collect_btn.png") is not None)
    rec.mark("reward", t)
    press(rec, t, d, "collect_btn.png")
    rec.mark("end", t + 2)
    with open(out, "w") as f:
        f.write(HEADER + "\n".join(rec.marks) + "\n" + "\n".join(rec.lines) + f"\nat {t + 3:.0f} quit\n")
    print(f"wrote {out}: {len(rec.lines)} taps, {t + 3:.0f} s")


if __name__ == "__main__":
    main()
