"""The campaign: from a first-run profile the median player plays every level in order by day
through the real screens, replays a lost level, and before each battle shops by counting: it
measures what each purchase it could make adds to its win rate at the coming level (by day and
by night, on copies of its profile, the same seeds for every choice) and buys what adds most
per gold or per gem. A purchase it cannot pay yet is saved for, unless the level needs help
now. The profile as it goes into each level is kept: the grid plays it with every player."""
import shutil
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import report
import tables
from game import FIRST_LAUNCH, NIGHT_AFTER_DAY, copy_profile

PLAYER = report.MEDIAN
# Purchases are weighed for the same thumb with and without power-ups: a gun is worth most to the
# player who has no bomb left for the crowd it answers, and one measured only with a full stock of
# bombs and nitro never looked worth buying.
MEASURING = (PLAYER, report.player(0.40, 0.30, False))
MAX_ATTEMPTS = 5
# Minutes of the day between two campaign battles: the whole campaign stays within a morning
# and afternoon, so it is played by day and collects the daily reward once.
BATTLE_SPACING = 600
# Battles measured for each choice (half by day, half by night) and the rounds of buying per
# currency before a battle.
MEASURE_SEEDS = 30
ROUNDS = 2
# A purchase must add at least this much to the measured win rate to count as a gain.
MIN_GAIN = 0.05
# A change that costs nothing (taking back a commando already owned) ranks above every paid
# one whatever it adds, so two or three seeds of chance on 30 would decide it: it must add this
# much. Without the bar the campaign went back from the 2000-health commando to the first one
# for 2 seeds of 30 and played the rest of the desert with half the health.
MIN_FREE_GAIN = 0.2
# Below this measured win rate the level needs help now: saving for something dearer waits.
NEEDS_HELP = 0.5
# Something dearer than the balance is saved for only if this many levels' pay would reach it.
SAVING_LEVELS = 3
# Shops measure unaffordable choices with this much of each currency topped up.
TOP_UP = 10 ** 6

AMMO = "weapons_ammo_count_%d"


def ids(text):
    return [int(t) for t in str(text).split(",") if t.strip().isdigit()]


class Counter:
    """Choices open to the player and their prices, from the profile and the game's tables."""

    def __init__(self):
        self.weapons = tables.weapons()
        self.power_ups = tables.power_ups()
        self.heroes = tables.heroes()

    def choices(self, profile, levels_left, rounds_a_battle, gold=None):
        """(label, orders, gold, gems, battles served) of each purchase worth measuring: an
        unlock serves every level left, rounds as many battles as they last, power-ups one."""
        unlocked = ids(profile.get("unlocked_weapons", "1"))
        selected = ids(profile.get("selected_weapons", "1"))
        out = []
        for w, info in sorted(self.weapons.items()):
            if w in unlocked or w < 3:
                continue
            # Room in the bar: one of the chosen weapons other than the first makes way, each
            # measured (making way by the lowest number put the M15 out for the hammer's sake).
            ways = [([], "")]
            if len(selected) >= 3:
                ways = [(["select:%d" % x, "select:%d" % w], " for the %s" % self.weapons[x]["name"])
                        for x in selected if x != 1]
            # With the middle pack; with the smallest only when the middle is beyond the gold in
            # hand (a dear gun with a few rounds may be within reach). Offered always, the
            # smallest won on price where the middle one was as good, and the hammer's ten rounds
            # were gone before the level's heavy zombie came.
            packs = (2,) if gold is None or info["unlock_gold"] + info["packs"][1][1] <= gold else (2, 1)
            for swap, instead in ways:
                for pack in packs:
                    qty, price = info["packs"][pack - 1]
                    out.append(("unlock %s + %d rounds%s" % (info["name"], qty, instead),
                                ["unlock:%d" % w] + swap + ["ammo:%d:%d" % (w, pack)],
                                info["unlock_gold"] + price, 0, levels_left))
        for w in selected:
            qty, price = self.weapons[w]["packs"][1]
            lasts = max(1.0, qty / max(1, rounds_a_battle))
            out.append(("%d %s rounds" % (qty, self.weapons[w]["name"]), ["ammo:%d:2" % w], price, 0, lasts))
        for p, info in sorted(self.power_ups.items()):
            out.append(("2 power-up %d" % p, ["power:%d" % p] * 2, 0, 2 * info["gems"], 1))
        heroes = ids(profile.get("unlocked_heroes", "101")) + [101]
        chosen = int(profile.get("selected_hero", 101))
        for h, info in sorted(self.heroes.items()):
            if h == chosen:
                continue
            if h in heroes:
                out.append(("commando %d" % h, ["hero:%d" % h], 0, 0, levels_left))
            else:
                out.append(("unlock commando %d" % h, ["hero-unlock:%d" % h, "hero:%d" % h], 0, info["unlock_gems"],
                            levels_left))
        return out


def measure_all(game, base, theme, level, clock, choices, jobs, seeds):
    """Win rate of the player at the level after each choice's orders (the first choice: none),
    on copies of the profile; unaffordable choices are measured with the balance topped up."""
    folder = Path(str(base) + ".measure")
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir()
    trials = []
    for n, orders in enumerate(choices):
        trials.append((copy_profile(base, folder / ("trial-%d.db" % n)), orders))
    topped = {"gold_score": "int:%d" % TOP_UP, "gems_score": "int:%d" % TOP_UP}
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(lambda t: game.shop(t[0], theme, level, clock, t[1], topped) if t[1] else None, trials))
        runs = [(n, seed) for n in range(len(trials)) for seed in range(1, seeds + 1)]
        # Odd seeds by day, even by night, and every other pair of them without power-ups; the
        # same seeds for every choice.
        records = list(pool.map(lambda r: (r[0], game.play_on_copy(
            trials[r[0]][0], theme, level, clock if r[1] % 2 else clock + NIGHT_AFTER_DAY,
            MEASURING[(r[1] // 2) % len(MEASURING)], 7000 + r[1])), runs))
    shutil.rmtree(folder, ignore_errors=True)
    wins = [0] * len(trials)
    for n, record in records:
        wins[n] += 1 if record.get("won") else 0
    return [w / seeds for w in wins]


def shop_by_counting(game, profile, theme, level, clock, jobs, log, income, levels_left, rounds_a_battle,
                     seeds=MEASURE_SEEDS, rounds=ROUNDS):
    """income: (gold, gems) the next few levels are expected to pay."""
    # Buys before the battle; returns the purchases with what each was measured to add.
    counter = Counter()
    bought = []
    for _ in range(rounds):
        state = game.read_profile(profile)
        gold, gems = int(state.get("gold_score", 0)), int(state.get("gems_score", 0))
        options = counter.choices(state, levels_left, rounds_a_battle, gold)
        rates = measure_all(game, profile, theme, level, clock, [[]] + [o[1] for o in options], jobs, seeds)
        base = rates[0]
        any_bought = False
        for currency in ("gold", "gems"):
            scored = []
            for (label, orders, price_gold, price_gems, serves), rate in zip(options, rates[1:]):
                price = price_gold if currency == "gold" else price_gems
                if price == 0 and (currency == "gold" or price_gold > 0):
                    continue
                # Within reach soon: what it has and what the next levels will bring.
                if price_gold > gold + income[0] or price_gems > gems + income[1]:
                    continue
                # What it adds to the win rate, over the battles it serves, per gold (or gem).
                scored.append(((rate - base) * serves / max(1, price), rate - base, label, orders, price_gold, price_gems))
            scored.sort(key=lambda s: -s[0])
            gains = [s for s in scored if s[1] >= (MIN_FREE_GAIN if s[4] == 0 and s[5] == 0 else MIN_GAIN)]
            if not gains:
                continue
            affordable = [s for s in gains if s[4] <= gold and s[5] <= gems]
            top = gains[0]
            pick = top if top in affordable else (affordable[0] if affordable and base < NEEDS_HELP else None)
            if not pick:
                log("campaign %d-%d: saving %s for %s" % (theme, level, currency, top[2]))
                continue
            game.shop(profile, theme, level, clock, pick[3])
            gold -= pick[4]
            gems -= pick[5]
            any_bought = True
            bought.append({"what": pick[2], "gold": pick[4], "gems": pick[5], "gain": round(pick[1], 3),
                           "win_rate_before": round(base, 3)})
            log("campaign %d-%d: bought %s (+%.0f points from %.0f%%)" % (theme, level, pick[2], 100 * pick[1], 100 * base))
        if not any_bought:
            break
    return bought


def run(game, jobs, log, counting=True, seeds=MEASURE_SEEDS, rounds=ROUNDS):
    """Plays the campaign; returns its lines and, per level, the profile it went in with."""
    profile = game.fresh_profile(game.work / "campaign.db")
    lines, snapshots = [], {}
    battle = 0
    first = True
    for theme, level in tables.levels():
        for attempt in range(1, MAX_ATTEMPTS + 1):
            clock = FIRST_LAUNCH + 60 + battle * BATTLE_SPACING
            before = game.read_profile(profile)
            if first:
                # The armoury's first visit: the free M15, as its tutorial asks.
                game.shop(profile, theme, level, clock, ["unlock:2"])
                first = False
            played = [l for l in lines if l.get("kind") == "battle"] or [{"gold": 1500, "gems": 50}]
            income = tuple(SAVING_LEVELS * sum(l.get(k, 0) for l in played) / len(played) for k in ("gold", "gems"))
            levels_left = len(tables.levels()) - tables.levels().index((theme, level))
            used = played[-1].get("ammo_used", 100) if played[-1].get("ammo_used") else 100
            bought = (shop_by_counting(game, profile, theme, level, clock, jobs, log, income, levels_left, used,
                                       seeds, rounds) if counting else [])
            if (theme, level) not in snapshots:
                snapshots[(theme, level)] = (copy_profile(profile, game.work / ("level-%d-%d.db" % (theme, level))),
                                             clock)
            shopped = game.read_profile(profile)
            battle += 1
            record = game.play(profile, theme, level, clock, PLAYER, 1000 + battle)
            after = game.read_profile(profile)
            record.update({"kind": "battle", "battle": battle, "attempt": attempt, "bought": bought,
                           "gold_before": int(before.get("gold_score", 0)),
                           "gold_shopped": int(shopped.get("gold_score", 0)),
                           "gold_after": int(after.get("gold_score", 0)),
                           "gems_before": int(before.get("gems_score", 0)),
                           "gems_shopped": int(shopped.get("gems_score", 0)),
                           "gems_after": int(after.get("gems_score", 0)),
                           "unlocked": after.get("unlocked_weapons", ""),
                           "hero_unlocked": after.get("unlocked_heroes", ""),
                           "selected": shopped.get("selected_weapons", ""),
                           "hero": int(shopped.get("selected_hero", 101)),
                           "ammo": {w: int(shopped.get(AMMO % w, 0)) for w in range(1, 8)}})
            lines.append(record)
            log("campaign: battle %d %d-%d %s" % (battle, theme, level, "won" if record["won"] else record.get("ended")))
            if record["won"]:
                break
        else:
            lines.append({"kind": "dead_end", "theme": theme, "level": level, "battle": battle,
                          "reason": "lost %d times in a row" % MAX_ATTEMPTS})
            return lines, snapshots
    return lines, snapshots
