"""The campaign run: from a fresh profile the skilled player plays every level in order by
day, replays a lost level, and between battles spends what it has earned as a sensible
player would, with the armoury's own prices. It reports a dead end when it cannot go on."""
import tables

# A lost level is played again up to this many times before the campaign calls it a dead end.
MAX_ATTEMPTS = 5
# Shots the first battle is expected to need; later ones go by what the last battle used.
FIRST_NEED = 100
NEED_MARGIN = 1.5
# Power-ups the player keeps in stock, buying with gems (cheapest first).
POWER_UP_STOCK = 2

# Damage of a shot of the first weapon, the unit the need is counted in.
BASE_DAMAGE = 30

AMMO_KEY = "weapons_ammo_count_%d"
POWER_UP_KEY = "defence_%d_count"


def _ids(text):
    return [int(t) for t in str(text).split(",") if t.strip().lstrip("-").isdigit()]


class Shopper:
    """What a sensible player buys before a battle, given the profile as it stands."""

    def __init__(self):
        self.weapons = tables.weapons()
        self.power_ups = tables.power_ups()
        self.heroes = tables.heroes()

    def strength(self, weapon, hero=101):
        w = self.weapons[weapon]
        pause = self.heroes[hero]["pause_base"] * w["pause_factor"] / 100.0
        return w["damage"] * w["shots"] / max(0.05, pause)

    def ammo_cost(self, weapon, need_shots):
        """Gold for enough shots of the weapon to deal a battle's need, at its cheapest shot."""
        w = self.weapons[weapon]
        per_shot = min(price / qty for qty, price in w["packs"])
        return int(need_shots * BASE_DAMAGE / (w["damage"] * w["shots"]) * per_shot)

    def shop(self, profile, need_shots):
        gold, gems = int(profile.get("gold_score", 0)), int(profile.get("gems_score", 0))
        unlocked = _ids(profile.get("unlocked_weapons", "1"))
        ammo = {w: int(profile.get(AMMO_KEY % w, 0)) for w in self.weapons}
        bought = []
        # The best weapon it can afford to unlock and then feed with its smallest pack; only
        # one that fires harder than the best it has is worth the gold.
        have = max((self.strength(w) for w in unlocked), default=0.0)
        for w in sorted(self.weapons, key=self.strength, reverse=True):
            info = self.weapons[w]
            if w in unlocked or self.strength(w) <= have:
                continue
            # ... and still keep the gold for a battle's worth of shots of what it fights with.
            keep = self.ammo_cost(max(unlocked, key=self.strength), need_shots)
            if info["unlock_gold"] + min(p for _, p in info["packs"]) + keep <= gold:
                gold -= info["unlock_gold"]
                unlocked.append(w)
                bought.append("unlock %s" % info["name"])
                break
        # Ammunition, strongest weapon first, until the stock covers the next battle.
        by_strength = sorted(unlocked, key=self.strength, reverse=True)

        def stock():
            return sum(ammo[w] * self.weapons[w]["damage"] * self.weapons[w]["shots"] for w in by_strength[:3])

        need_damage = need_shots * BASE_DAMAGE

        def buy(w, enough):
            nonlocal gold
            # The pack with the lowest price a shot that it can pay for, again while needed.
            packs = sorted(self.weapons[w]["packs"], key=lambda p: p[1] / p[0])
            for qty, price in packs:
                while not enough() and price <= gold:
                    gold -= price
                    ammo[w] += qty
                    bought.append("%d %s shots" % (qty, self.weapons[w]["name"]))

        # The strongest weapon is the one to fight with: enough shots of it alone if it can pay;
        # the others top the stock up.
        if by_strength:
            best = by_strength[0]
            per_shot = self.weapons[best]["damage"] * self.weapons[best]["shots"]
            buy(best, lambda: ammo[best] * per_shot >= need_damage)
        for w in by_strength[:3]:
            buy(w, lambda: stock() >= need_damage)
        selected = [w for w in by_strength if ammo[w] > 0][:3]
        # Power-ups with the gems, cheapest first.
        counts = {p: int(profile.get(POWER_UP_KEY % p, 0)) for p in self.power_ups}
        for p in sorted(self.power_ups, key=lambda p: self.power_ups[p]["gems"]):
            while counts[p] < POWER_UP_STOCK and self.power_ups[p]["gems"] <= gems:
                gems -= self.power_ups[p]["gems"]
                counts[p] += 1
                bought.append("power-up %d" % p)
        sets = {"gold_score": "int:%d" % gold, "gems_score": "int:%d" % gems,
                "unlocked_weapons": "string:" + ",".join(map(str, unlocked)),
                "selected_weapons": "string:" + ",".join(map(str, selected))}
        for w in self.weapons:
            sets[AMMO_KEY % w] = "int:%d" % ammo[w]
        for p in self.power_ups:
            sets[POWER_UP_KEY % p] = "int:%d" % counts[p]
        return sets, bought, selected, gold


def loadout_of(sets):
    """The part of a profile that the battle grid replays: weapons, ammunition, power-ups."""
    keep = {k: v for k, v in sets.items() if k.startswith(("weapons_ammo_count_", "defence_"))}
    keep["selected_weapons"] = sets["selected_weapons"]
    return keep


def run(game, seed, log):
    """Plays the campaign; returns its battle lines and the loadout each level started with."""
    shopper = Shopper()
    profile = game.fresh_profile(game.work / "campaign.db")
    lines, loadouts = [], {}
    need = FIRST_NEED
    battle = 0
    for theme, level in tables.levels():
        for attempt in range(1, MAX_ATTEMPTS + 1):
            before = game.read_profile(profile)
            sets, bought, selected, gold_after_shop = shopper.shop(before, need)
            if (theme, level) not in loadouts:
                loadouts[(theme, level)] = loadout_of(sets)
            if not selected:
                lines.append({"kind": "dead_end", "theme": theme, "level": level, "battle": battle,
                              "reason": "no ammunition and no gold to buy any", "gold": gold_after_shop})
                log("campaign: dead end at theme %d level %d" % (theme, level))
                return lines, loadouts
            battle += 1
            record = game.battle(profile, theme, level, True, "skilled", seed + battle, sets)
            after = game.read_profile(profile)
            record.update({"kind": "battle", "battle": battle, "attempt": attempt, "bought": bought,
                           "gold_before": int(before.get("gold_score", 0)), "gold_after": int(after.get("gold_score", 0)),
                           "gems_after": int(after.get("gems_score", 0)),
                           "unlocked": after.get("unlocked_weapons", ""),
                           "unlock_prices": {w: shopper.weapons[w]["unlock_gold"] for w in _ids(after.get("unlocked_weapons", ""))}})
            lines.append(record)
            log("campaign: battle %d theme %d level %d %s" % (battle, theme, level, "won" if record["won"] else "lost"))
            if record.get("ammo_used"):
                need = max(FIRST_NEED // 2, int(record["ammo_used"] * NEED_MARGIN))
            if record["won"]:
                break
        else:
            lines.append({"kind": "dead_end", "theme": theme, "level": level, "battle": battle,
                          "reason": "lost %d times in a row" % MAX_ATTEMPTS})
            return lines, loadouts
    return lines, loadouts
