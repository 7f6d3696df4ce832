#!/usr/bin/python3
"""Turns the balance run's JSON lines into a page with plots and the targets checked.

    tools/balance/report.py [FOLDER]     (default build/balance; writes FOLDER/report.html)
"""
import html
import json
import sys
from collections import defaultdict
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COMBOS = [("skilled", "day"), ("skilled", "night"), ("casual", "day"), ("casual", "night")]
STYLE = {("skilled", "day"): ("tab:blue", "-"), ("skilled", "night"): ("tab:blue", "--"),
         ("casual", "day"): ("tab:orange", "-"), ("casual", "night"): ("tab:orange", "--")}
# The targets the levels are tuned to.
SKILLED_DAY, SKILLED_NIGHT = 0.95, 0.80
CASUAL_FIRST, CASUAL_LAST_LOW, CASUAL_LAST_HIGH = 0.90, 0.20, 0.60
# A curve, not a cliff: every level is lost more often than the one before it, and no one
# level takes away more than this share of the wins.
CASUAL_STEP_MAX = 0.40
CAMPAIGN_BATTLES_PER_LEVEL = 1.5


def read_lines(path):
    if not path.exists():
        return []
    return [json.loads(l) for l in path.read_text().splitlines() if l.strip()]


def label(theme, level):
    return "%d-%d" % (theme, level)


def group(battles):
    """(theme, level) -> (skill, time) -> list of battles."""
    out = defaultdict(lambda: defaultdict(list))
    for b in battles:
        out[(b["theme"], b["level"])][(b["skill"], b["time"])].append(b)
    return out


def rate(items):
    return sum(1 for b in items if b.get("won")) / len(items) if items else float("nan")


def mean(values):
    values = list(values)
    return sum(values) / len(values) if values else float("nan")


def plot_per_level(levels, groups, value, ylabel, title, path, ylim=None):
    fig, ax = plt.subplots(figsize=(8, 3.6))
    xs = range(len(levels))
    themes = sorted({t for t, _ in levels})
    for combo in COMBOS:
        colour, dash = STYLE[combo]
        # One line a theme: a new theme starts a new curve, not a climb from the last one.
        for n, theme in enumerate(themes):
            at = [i for i, lv in enumerate(levels) if lv[0] == theme]
            ax.plot(at, [value(groups[levels[i]][combo]) for i in at], dash, color=colour, marker="o",
                    label="%s, %s" % combo if n == 0 else None)
    ax.set_xticks(list(xs), [label(*lv) for lv in levels])
    ax.set_xlabel("theme-level")
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    if ylim:
        ax.set_ylim(*ylim)
    ax.grid(alpha=0.3)
    # Beside the plot, where it hides no point.
    ax.legend(fontsize=8, loc="upper left", bbox_to_anchor=(1.01, 1.0))
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def plot_ammo(levels, groups, path):
    fig, ax = plt.subplots(figsize=(8, 3.6))
    xs = list(range(len(levels)))
    width = 0.2
    for i, combo in enumerate(COMBOS):
        colour, _ = STYLE[combo]
        used = [mean(b.get("ammo_used", 0) for b in groups[lv][combo]) for lv in levels]
        ax.bar([x + (i - 1.5) * width for x in xs], used, width, color=colour,
               alpha=1.0 if combo[1] == "day" else 0.5, label="used, %s, %s" % combo)
    owned = [mean(b.get("ammo_owned", 0) for c in COMBOS for b in groups[lv][c]) for lv in levels]
    ax.plot(xs, owned, "k_", markersize=30, markeredgewidth=2, label="owned at the start")
    ax.set_xticks(xs, [label(*lv) for lv in levels])
    ax.set_xlabel("theme-level")
    ax.set_ylabel("shots")
    ax.set_title("Ammunition used against ammunition owned (mean per battle)")
    ax.legend(fontsize=7)
    ax.grid(alpha=0.3, axis="y")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def plot_campaign(lines, path):
    battles = [l for l in lines if l.get("kind") == "battle"]
    fig, ax = plt.subplots(figsize=(8, 3.6))
    if battles:
        xs = [b["battle"] for b in battles]
        ax.plot(xs, [b["gold_after"] for b in battles], "o-", color="goldenrod", label="gold after the battle")
        ax.plot(xs, [b["gold_before"] for b in battles], ".", color="grey", label="gold before (after shopping: lower)")
        seen = set()
        for b in battles:
            for weapon, price in b.get("unlock_prices", {}).items():
                if weapon in seen or price <= 0:
                    continue
                seen.add(weapon)
                ax.axhline(price, color="tab:red", alpha=0.4, linestyle=":")
                ax.annotate("weapon %s: %d" % (weapon, price), (xs[0], price), fontsize=7, color="tab:red")
        for b in battles:
            if not b.get("won"):
                ax.plot([b["battle"]], [b["gold_after"]], "x", color="tab:red")
        ax.set_xticks(xs, ["%d\n%s" % (b["battle"], label(b["theme"], b["level"])) for b in battles], fontsize=7)
    ax.set_xlabel("campaign battle (theme-level); x = lost")
    ax.set_ylabel("gold")
    ax.set_title("Campaign: gold over battles against the unlock prices of what it bought")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=7)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def check_targets(levels, groups, lines):
    """(text, passed) for each target."""
    checks = []
    for lv in levels:
        g = groups[lv]
        checks.append(("skilled wins %s by day in >= 95%% (%.0f%%)" % (label(*lv), 100 * rate(g[("skilled", "day")])),
                       rate(g[("skilled", "day")]) >= SKILLED_DAY))
        checks.append(("skilled wins %s by night in >= 80%% (%.0f%%)" % (label(*lv), 100 * rate(g[("skilled", "night")])),
                       rate(g[("skilled", "night")]) >= SKILLED_NIGHT))
        for skill in ("casual", "skilled"):
            day, night = rate(g[(skill, "day")]), rate(g[(skill, "night")])
            # With equal win rates (both sure wins, or both lost) the health left tells which
            # is harder; lost battles count 0, so two sure losses count as harder too.
            # With the health equal too (a flawless win both times) the shots it took say it.
            hd = mean(b.get("health_left", 0) for b in g[(skill, "day")])
            hn = mean(b.get("health_left", 0) for b in g[(skill, "night")])
            sd = mean(b.get("ammo_used", 0) for b in g[(skill, "day")])
            sn = mean(b.get("ammo_used", 0) for b in g[(skill, "night")])
            harder = night < day or (night == day and (hn < hd or day == 0.0 or (hn == hd and sn > sd)))
            checks.append(("night harder than day at %s for %s (won %.0f%% / %.0f%%, health left %.0f / %.0f, "
                           "shots %.0f / %.0f)" % (label(*lv), skill, 100 * day, 100 * night, hd, hn, sd, sn), harder))
    for theme in sorted({t for t, _ in levels}):
        casual = [rate(groups[lv][("casual", "day")]) for lv in levels if lv[0] == theme]
        if theme == 1:
            checks.append(("casual wins 1-1 by day in >= 90%% (%.0f%%)" % (100 * casual[0]), casual[0] >= CASUAL_FIRST))
        falls = all(a - CASUAL_STEP_MAX <= b < a for a, b in zip(casual, casual[1:]))
        checks.append(("casual win rate by day falls level by level in theme %d, by at most 40 points a level (%s)" %
                       (theme, ", ".join("%.0f" % (100 * c) for c in casual)), falls))
        checks.append(("casual ends theme %d between 20%% and 60%% (%.0f%%)" % (theme, 100 * casual[-1]),
                       CASUAL_LAST_LOW <= casual[-1] <= CASUAL_LAST_HIGH))
    battles = [l for l in lines if l.get("kind") == "battle"]
    dead = [l for l in lines if l.get("kind") == "dead_end"]
    played = {(b["theme"], b["level"]) for b in battles if b.get("won")}
    if lines:
        checks.append(("campaign finishes with no dead end (%s)" % ("; ".join(
            "%s at %s" % (d["reason"], label(d["theme"], d["level"])) for d in dead) or "none"), not dead))
        limit = CAMPAIGN_BATTLES_PER_LEVEL * len(levels)
        checks.append(("campaign takes <= %.0f battles for %d levels (%d)" % (limit, len(levels), len(battles)),
                       len(battles) <= limit and len(played) == len(levels)))
    return checks


def table_html(levels, groups):
    head = "".join("<th>%s<br>%s</th>" % c for c in COMBOS)
    rows = []
    for lv in levels:
        cells = "".join("<td>%.0f%%</td>" % (100 * rate(groups[lv][c])) for c in COMBOS)
        n = len(groups[lv][COMBOS[0]])
        rows.append("<tr><th>%s</th>%s<td>%d</td></tr>" % (label(*lv), cells, n))
    return "<table><tr><th>level</th>%s<th>seeds</th></tr>%s</table>" % (head, "".join(rows))


def campaign_html(lines):
    rows = []
    per_level = defaultdict(lambda: {"battles": 0, "gold": 0, "gems": 0, "bought": []})
    order = []
    for l in lines:
        if l.get("kind") != "battle":
            continue
        key = (l["theme"], l["level"])
        if key not in per_level:
            order.append(key)
        p = per_level[key]
        p["battles"] += 1
        p["gold"] += l.get("gold", 0)
        p["gems"] += l.get("gems", 0)
        p["bought"] += l.get("bought", [])
        p["gold_after"] = l.get("gold_after", 0)
        p["unlocked"] = l.get("unlocked", "")
        p["weapons"] = l.get("loadout", {}).get("weapons", "")
    for key in order:
        p = per_level[key]
        rows.append("<tr><th>%s</th><td>%d</td><td>%d</td><td>%d</td><td>%d</td><td>%s</td><td>%s</td><td>%s</td></tr>" % (
            label(*key), p["battles"], p["gold"], p["gems"], p["gold_after"], html.escape(p["weapons"]),
            html.escape(p["unlocked"]), html.escape(", ".join(p["bought"]) or "-")))
    dead = "".join("<p class=fail>Dead end at %s: %s</p>" % (label(l["theme"], l["level"]), html.escape(l["reason"]))
                   for l in lines if l.get("kind") == "dead_end")
    return ("<table><tr><th>level</th><th>battles</th><th>gold earned</th><th>gems earned</th><th>gold after</th>"
            "<th>weapons</th><th>unlocked</th><th>bought before</th></tr>%s</table>%s" % ("".join(rows), dead))


def write(folder):
    folder = Path(folder)
    battles = read_lines(folder / "battles.jsonl")
    lines = read_lines(folder / "campaign.jsonl")
    timing = json.loads((folder / "timing.json").read_text()) if (folder / "timing.json").exists() else {}
    groups = group(battles)
    levels = sorted(groups)
    plot_per_level(levels, groups, rate, "win rate", "Win rate by level", folder / "win_rate.png", (-0.05, 1.05))
    plot_per_level(levels, groups, lambda bs: mean(b.get("seconds", 0) for b in bs), "seconds",
                   "Battle length (mean, from the first playable frame)", folder / "battle_length.png")
    plot_per_level(levels, groups,
                   lambda bs: mean(b.get("health_left", 0) / max(1, b.get("health_max", 1)) for b in bs),
                   "fraction of full health", "Hero health left (mean; 0 for a lost battle)",
                   folder / "health_left.png", (-0.05, 1.05))
    plot_ammo(levels, groups, folder / "ammo.png")
    plot_campaign(lines, folder / "campaign.png")
    checks = check_targets(levels, groups, lines)
    summary = {"targets_met": all(ok for _, ok in checks), "checks": [{"target": t, "met": ok} for t, ok in checks],
               "win_rates": {label(*lv): {"%s_%s" % c: rate(groups[lv][c]) for c in COMBOS} for lv in levels},
               "timing": timing}
    (folder / "summary.json").write_text(json.dumps(summary, indent=1) + "\n")
    check_rows = "".join("<li class=%s>%s %s</li>" % ("ok" if ok else "fail", "met:" if ok else "NOT met:", html.escape(t))
                         for t, ok in checks)
    page = """<!doctype html><meta charset=utf-8><title>Balance report</title>
<style>body{font-family:sans-serif;max-width:60em;margin:auto}table{border-collapse:collapse;font-size:90%%}
td,th{border:1px solid #ccc;padding:2px 6px;text-align:right}.ok{color:#186018}.fail{color:#a01010}</style>
<h1>Balance report</h1>
<p>%d battles of the grid, %d of the campaign; run time %s s with %s parallel processes. How to read it:
docs/balance.md.</p>
<h2>Targets: %s</h2><ul>%s</ul>
<h2>Win rates</h2>%s
<img src=win_rate.png><img src=battle_length.png><img src=health_left.png><img src=ammo.png>
<h2>Campaign</h2>%s<img src=campaign.png>
""" % (len(battles), sum(1 for l in lines if l.get("kind") == "battle"), timing.get("total_seconds", "?"),
       timing.get("jobs", "?"), "all met" if summary["targets_met"] else "some NOT met", check_rows,
       table_html(levels, groups), campaign_html(lines))
    (folder / "report.html").write_text(page)
    return summary


if __name__ == "__main__":
    root = Path(__file__).resolve().parents[2]
    result = write(Path(sys.argv[1]) if len(sys.argv) > 1 else root / "build/balance")
    print("targets %s" % ("all met" if result["targets_met"] else "NOT all met"))
