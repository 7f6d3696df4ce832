#!/usr/bin/python3
"""The balance report from the lines balance.py wrote: targets, win rate against skill per
level and day/night (95 % intervals), what ended the lost battles, health left, battle length,
the campaign's gold and gems against the prices, and what each purchase added.

    tools/balance/report.py [build/balance] [--docs]   (--docs: into docs/balance.md and docs/balance/)
"""
import html
import json
import math
import re
import statistics
import sys
from collections import Counter, defaultdict
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent))
import tables  # noqa: E402

# Five steps of skill (reaction s, aim error) from quick and steady to slow and rough; the
# middle one is the median player the campaign is played with.
STEPS = [(0.30, 0.20), (0.35, 0.25), (0.40, 0.30), (0.50, 0.35), (0.60, 0.40)]
MEDIAN = "player-0.40-0.30-pu"
SLOWEST = "player-0.60-0.40-pu"
SKILLED = "skilled"
TIMES = ("day", "night")
ENDINGS = ("hero_dead", "girl_shot", "out_of_ammunition", "stalled")
# The targets the level scripts are tuned to.
MAX_STEP = 0.35
MEDIAN_DAY, MEDIAN_NIGHT = 0.80, 0.50
SLOWEST_FIRST_DAY = 0.70
SKILLED_WINS = 0.95
SKILLED_HEALTH_LAST = 0.70
GIRL_SHARE = 0.25
WEAPONS_BOUGHT, COMMANDOS_BOUGHT = 2, 1
# A kind this tough (full health) is heavy: it must not be the first a level sends.
HEAVY_HEALTH = 500
KIND_COUNT = 23


def player(reaction, aim, power_ups):
    return "player-%.2f-%.2f%s" % (reaction, aim, "-pu" if power_ups else "")


def read_lines(path):
    if not path.exists():
        return []
    return [json.loads(l) for l in path.read_text().splitlines() if l.strip()]


def label(theme, level):
    return "%d-%d" % (theme, level)


def wilson(wins, n, z=1.96):
    """95 % interval of a win rate."""
    if n == 0:
        return (float("nan"), float("nan"))
    p = wins / n
    centre = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n)
    return (centre - half, centre + half)


class Cell:
    def __init__(self, battles):
        self.battles = battles
        self.n = len(battles)
        self.wins = sum(1 for b in battles if b.get("won"))
        self.rate = self.wins / self.n if self.n else float("nan")
        self.low, self.high = wilson(self.wins, self.n)

    def median(self, value):
        values = [value(b) for b in self.battles]
        return statistics.median(values) if values else float("nan")

    def health(self):
        return self.median(lambda b: b.get("health_left", 0) / max(1, b.get("health_max", 1)) if b.get("won") else
                           (0.0 if b.get("ended") == "hero_dead" else b.get("health_left", 0) / max(1, b.get("health_max", 1))))

    def endings(self):
        return Counter(b.get("ended", "hero_dead") for b in self.battles if not b.get("won"))


def cells(battles):
    out = defaultdict(list)
    for b in battles:
        out[(b["theme"], b["level"], b.get("asked", b.get("time")), b["skill"])].append(b)
    return {k: Cell(v) for k, v in out.items()}


def chain(power_ups):
    return [player(r, a, power_ups) for r, a in STEPS]


def plot_skill(levels, table, path):
    cols = 5
    rows = math.ceil(len(levels) / cols)
    fig, axes = plt.subplots(rows, cols, figsize=(3.0 * cols, 2.6 * rows), sharey=True, squeeze=False)
    xs = list(range(len(STEPS) + 1))
    names = ["skilled"] + ["%.2fs/%.2f" % s for s in STEPS]
    style = {("day", True): ("tab:orange", "-"), ("day", False): ("tab:orange", ":"),
             ("night", True): ("tab:blue", "-"), ("night", False): ("tab:blue", ":")}
    for i, lv in enumerate(levels):
        ax = axes[i // cols][i % cols]
        for (time, pu), (colour, dash) in style.items():
            ps = [SKILLED] + chain(pu)
            cs = [table.get((lv[0], lv[1], time, p)) for p in ps]
            if not any(cs):
                continue
            rate = [c.rate if c else float("nan") for c in cs]
            # Clamped: at 0 % or 100 % rounding leaves the interval's edge a hair inside the rate.
            err = [[max(0.0, c.rate - c.low) if c else 0 for c in cs], [max(0.0, c.high - c.rate) if c else 0 for c in cs]]
            ax.errorbar(xs, rate, yerr=err, fmt="o" + dash, color=colour, markersize=3, capsize=2, linewidth=1,
                        label="%s, %s" % (time, "power-ups" if pu else "no power-ups"))
        ax.set_title(label(*lv), fontsize=9)
        ax.set_ylim(-0.05, 1.05)
        ax.set_xticks(xs, names, rotation=60, fontsize=6)
        ax.grid(alpha=0.3)
    for j in range(len(levels), rows * cols):
        axes[j // cols][j % cols].axis("off")
    axes[0][0].set_ylabel("win rate")
    handles, labels_ = axes[0][0].get_legend_handles_labels()
    fig.legend(handles, labels_, loc="lower center", ncol=4, fontsize=8)
    fig.suptitle("Win rate against skill (reaction s / aim error), 95 % intervals", fontsize=10)
    fig.tight_layout(rect=(0, 0.06, 1, 0.96))
    fig.savefig(path, dpi=80)
    plt.close(fig)


def plot_per_level(levels, table, value, ylabel, title, path):
    fig, ax = plt.subplots(figsize=(8, 3.4))
    xs = list(range(len(levels)))
    for p, colour in ((SKILLED, "tab:green"), (MEDIAN, "tab:orange"), (SLOWEST, "tab:red")):
        for time, dash in (("day", "-"), ("night", "--")):
            ys = [value(table[(lv[0], lv[1], time, p)]) if (lv[0], lv[1], time, p) in table else float("nan")
                  for lv in levels]
            ax.plot(xs, ys, dash, marker="o", color=colour, label="%s, %s" % (p, time))
    ax.set_xticks(xs, [label(*lv) for lv in levels])
    ax.set_ylabel(ylabel)
    ax.set_title(title, fontsize=10)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=7, loc="upper left", bbox_to_anchor=(1.01, 1.0))
    fig.tight_layout()
    fig.savefig(path, dpi=80)
    plt.close(fig)


def plot_campaign(lines, path):
    battles = [l for l in lines if l.get("kind") == "battle"]
    weapons = tables.weapons()
    heroes = tables.heroes()
    fig, (ax, bx) = plt.subplots(1, 2, figsize=(11, 3.6))
    if battles:
        xs = [b["battle"] for b in battles]
        ax.plot(xs, [b["gold_before"] for b in battles], "o-", color="goldenrod", label="gold before shopping")
        ax.plot(xs, [b["gold_shopped"] for b in battles], ".", color="grey", label="after shopping")
        for w in range(3, 8):
            ax.axhline(weapons[w]["unlock_gold"], color="tab:red", alpha=0.35, linestyle=":")
            ax.annotate("weapon %d" % w, (xs[0], weapons[w]["unlock_gold"]), fontsize=7, color="tab:red")
        bx.plot(xs, [b["gems_before"] for b in battles], "o-", color="tab:purple", label="gems before shopping")
        bx.plot(xs, [b["gems_shopped"] for b in battles], ".", color="grey", label="after shopping")
        for h in (102, 103, 104):
            bx.axhline(heroes[h]["unlock_gems"], color="tab:red", alpha=0.35, linestyle=":")
            bx.annotate("commando %d" % h, (xs[0], heroes[h]["unlock_gems"]), fontsize=7, color="tab:red")
        ticks = ["%d\n%s" % (b["battle"], label(b["theme"], b["level"])) for b in battles]
        for axis in (ax, bx):
            axis.set_xticks(xs, ticks, fontsize=6)
            axis.grid(alpha=0.3)
            axis.legend(fontsize=7)
        for b in battles:
            if not b.get("won"):
                ax.plot([b["battle"]], [b["gold_before"]], "x", color="tab:red")
    ax.set_yscale("symlog", linthresh=1000)
    ax.set_title("Campaign gold against the weapons' unlock prices", fontsize=9)
    bx.set_title("Campaign gems against the commandos' prices", fontsize=9)
    fig.tight_layout()
    fig.savefig(path, dpi=80)
    plt.close(fig)


def script_facts():
    """Kinds met per theme and the opening entry of each level."""
    kinds = {}
    text = (tables.ROOT / "Classes/actors/ZombieKindTable.h").read_text()
    for m in re.finditer(r'\.kind = (\d+), \.levelName = "(\w+)".*?\.health = (\d+)', text, re.S):
        kinds[m.group(2)] = (int(m.group(1)), int(m.group(3)))
    met, openers = set(), {}
    for path in sorted((tables.ROOT / "assets/levels").glob("theme_*/level_*.txt")):
        theme = int(path.parent.name.split("_")[1])
        level = int(path.stem.split("_")[1])
        if theme not in (1, 2) or level < 1:
            continue
        entries = []
        for index, line in enumerate(path.read_text().split("\n")[:-1]):
            parts = line.strip().split("_")
            if len(parts) >= 3 and parts[2].lstrip("-").isdigit():
                entries.append((int(parts[2]), index, parts[0]))
        for _, _, name in entries:
            met.add(kinds.get(name, (1, 0))[0])
        # The igloo's end brings polar bears, gunmen and a frost giant.
        if any(name == "iglooZombie" for _, _, name in entries):
            met.update({13, 14, 16})
        first = min((e for e in entries if e[0] >= 1), default=None)
        if first:
            openers[(theme, level)] = (first[2], kinds.get(first[2], (1, 0))[1])
    return met, openers


def check_targets(levels, table, lines):
    checks = []

    def add(text, ok):
        checks.append((text, bool(ok)))

    for lv in levels:
        for time in TIMES:
            for pu in (True, False):
                cs = [table.get((lv[0], lv[1], time, p)) for p in chain(pu)]
                if not all(cs):
                    continue
                # The skilled player heads the line: a chain that loses everything from its
                # quickest step on is a wall, not a gentle slope of zeros.
                sk = table.get((lv[0], lv[1], time, SKILLED))
                full = ([sk] if sk else []) + cs
                steps = [a.rate - b.rate for a, b in zip(full, full[1:])]
                add("%s %s %s: no step above 35 points between adjacent skill steps (%s)" %
                    (label(*lv), time, "with power-ups" if pu else "without", ", ".join("%.0f" % (100 * c.rate) for c in full)),
                    max(abs(s) for s in steps) <= MAX_STEP)
                inverted = [(a, b) for a, b in zip(full, full[1:]) if b.low > a.high]
                add("%s %s %s: no inversion beyond the intervals" % (label(*lv), time, "with power-ups" if pu else "without"),
                    not inverted)
        med_d, med_n = table.get((lv[0], lv[1], "day", MEDIAN)), table.get((lv[0], lv[1], "night", MEDIAN))
        if med_d:
            add("median player wins %s by day >= 80%% (%.0f%%)" % (label(*lv), 100 * med_d.rate), med_d.rate >= MEDIAN_DAY)
        if med_n:
            add("median player wins %s by night >= 50%% (%.0f%%)" % (label(*lv), 100 * med_n.rate), med_n.rate >= MEDIAN_NIGHT)
        if lv[1] == 1:
            slow = table.get((lv[0], lv[1], "day", SLOWEST))
            if slow:
                add("slowest step (0.60 s, 0.40, power-ups) wins %s by day >= 70%% (%.0f%%)" % (label(*lv), 100 * slow.rate),
                    slow.rate >= SLOWEST_FIRST_DAY)
        for time in TIMES:
            sk = table.get((lv[0], lv[1], time, SKILLED))
            if sk:
                add("skilled player wins %s by %s >= 95%% (%.0f%%)" % (label(*lv), time, 100 * sk.rate), sk.rate >= SKILLED_WINS)
        if lv[1] == 5:
            sk = table.get((lv[0], lv[1], "day", SKILLED))
            if sk:
                add("skilled player's median health left at %s by day < 70%% (%.0f%%)" % (label(*lv), 100 * sk.health()),
                    sk.health() < SKILLED_HEALTH_LAST)
        losses = Counter()
        for (t, l, _, _), c in table.items():
            if (t, l) == lv:
                losses.update(c.endings())
        total = sum(losses.values())
        share = losses["girl_shot"] / total if total else 0.0
        add("the girl causes at most a quarter of the losses at %s (%d of %d)" % (label(*lv), losses["girl_shot"], total),
            share <= GIRL_SHARE)
    stalls = sum(c.endings()["stalled"] for c in table.values())
    add("no stalls: every battle ends in a win or a loss (%d stalled)" % stalls, stalls == 0)
    last = [l for l in lines if l.get("kind") == "battle"]
    if last:
        unlocked = [int(w) for w in str(last[-1].get("unlocked", "")).split(",") if w.strip().isdigit()]
        heroes = [int(h) for h in str(last[-1].get("hero_unlocked", "")).split(",") if h.strip().isdigit()]
        bought_w = sorted(w for w in unlocked if w >= 3)
        bought_h = sorted(h for h in heroes if h != 101)
        add("the campaign buys at least two of weapons 3-7 (%s)" % (bought_w or "none"), len(bought_w) >= WEAPONS_BOUGHT)
        add("the campaign buys at least one commando (%s)" % (bought_h or "none"), len(bought_h) >= COMMANDOS_BOUGHT)
        dead = [l for l in lines if l.get("kind") == "dead_end"]
        add("the campaign finishes both themes (%s)" % ("; ".join("%s at %s" % (d["reason"], label(d["theme"], d["level"]))
                                                                for d in dead) or "no dead end"), not dead)
    met, openers = script_facts()
    missing = sorted(set(range(1, KIND_COUNT + 1)) - met)
    add("all 23 kinds are met in themes 1 and 2 (missing: %s)" % (missing or "none"), not missing)
    heavy = ["%s opens with %s" % (label(*k), v[0]) for k, v in sorted(openers.items()) if v[1] >= HEAVY_HEALTH]
    add("no heavy kind opens a level (%s)" % ("; ".join(heavy) or "none does"), not heavy)
    return checks


def skill_table_html(levels, table):
    ps = [SKILLED] + chain(True) + chain(False)
    head = "".join("<th>%s</th>" % html.escape(p.replace("player-", "")) for p in ps)
    rows = []
    for lv in levels:
        for time in TIMES:
            cellsHtml = []
            for p in ps:
                c = table.get((lv[0], lv[1], time, p))
                cellsHtml.append("<td>%s</td>" % ("%.0f <small>%.0f-%.0f</small>" % (100 * c.rate, 100 * c.low, 100 * c.high)
                                                  if c else "-"))
            rows.append("<tr><th>%s %s</th>%s</tr>" % (label(*lv), time, "".join(cellsHtml)))
    n = max((c.n for c in table.values()), default=0)
    return ("<p>Win rate in %%, with the 95 %% interval, on %d seeds a cell.</p><table><tr><th></th>%s</tr>%s</table>"
            % (n, head, "".join(rows)))


def endings_html(levels, table):
    rows = []
    for lv in levels:
        for time in TIMES:
            for p in (SKILLED, MEDIAN, SLOWEST, "all players"):
                group = [c for (t, l, tm, q), c in table.items() if (t, l) == lv and tm == time and (q == p or p == "all players")]
                if not group:
                    continue
                ends = Counter()
                for c in group:
                    ends.update(c.endings())
                n = sum(c.n for c in group)
                health = statistics.median([v for c in group for v in [c.health()]]) if p == "all players" else group[0].health()
                length = statistics.median([b.get("seconds", 0) for c in group for b in c.battles])
                rows.append("<tr><th>%s %s</th><td>%s</td><td>%d</td>%s<td>%.0f%%</td><td>%.0f</td></tr>" % (
                    label(*lv), time, html.escape(p), n, "".join("<td>%d</td>" % ends[e] for e in ENDINGS), 100 * health, length))
    return ("<table><tr><th></th><th>player</th><th>battles</th>%s<th>median health left</th><th>median seconds</th></tr>%s</table>"
            % ("".join("<th>%s</th>" % e.replace("_", " ") for e in ENDINGS), "".join(rows)))


def campaign_html(lines):
    rows = []
    for l in lines:
        if l.get("kind") == "dead_end":
            rows.append("<tr class=fail><th>%s</th><td colspan=8>dead end: %s</td></tr>" % (label(l["theme"], l["level"]),
                                                                                             html.escape(l["reason"])))
            continue
        bought = "; ".join("%s (%s%s, +%.0f points from %.0f%%)" % (
            b["what"], "%d gold" % b["gold"] if b["gold"] else "", "%d gems" % b["gems"] if b["gems"] else "",
            100 * b["gain"], 100 * b["win_rate_before"]) for b in l.get("bought", []))
        rows.append("<tr><th>%s</th><td>%d</td><td>%s</td><td>%d / %d</td><td>%d / %d</td><td>%s</td><td>%d</td><td>%s</td></tr>" % (
            label(l["theme"], l["level"]), l["battle"], "won" if l.get("won") else l.get("ended", "lost"),
            l.get("gold", 0), l.get("gems", 0), l["gold_shopped"], l["gems_shopped"], html.escape(l.get("selected", "")),
            l.get("hero", 101), html.escape(bought or "-")))
    return ("<table><tr><th>level</th><th>battle</th><th>result</th><th>gold / gems earned</th>"
            "<th>gold / gems going in</th><th>weapons</th><th>commando</th><th>bought before, and what it added</th></tr>"
            "%s</table>" % "".join(rows))


def write(folder):
    folder = Path(folder)
    battles = read_lines(folder / "battles.jsonl")
    lines = read_lines(folder / "campaign.jsonl")
    timing = json.loads((folder / "timing.json").read_text()) if (folder / "timing.json").exists() else {}
    table = cells(battles)
    levels = sorted({(t, l) for t, l, _, _ in table})
    plot_skill(levels, table, folder / "win_rate_skill.png")
    plot_per_level(levels, table, lambda c: c.health(), "median fraction of full health",
                   "Health left (median; 0 for a hero killed)", folder / "health_left.png")
    plot_per_level(levels, table, lambda c: c.median(lambda b: b.get("seconds", 0)), "seconds",
                   "Battle length (median, from the first playable frame)", folder / "battle_length.png")
    plot_campaign(lines, folder / "campaign.png")
    checks = check_targets(levels, table, lines)
    summary = {"targets_met": all(ok for _, ok in checks), "checks": [{"target": t, "met": ok} for t, ok in checks],
               "win_rates": {"%s %s %s" % (label(t, l), tm, p): round(c.rate, 3) for (t, l, tm, p), c in sorted(table.items())},
               "timing": timing}
    (folder / "summary.json").write_text(json.dumps(summary, indent=1) + "\n")
    check_rows = "".join("<li class=%s>%s %s</li>" % ("ok" if ok else "fail", "met:" if ok else "NOT met:", html.escape(t))
                         for t, ok in checks)
    page = """<!doctype html><meta charset=utf-8><title>Balance report</title>
<style>body{font-family:sans-serif;max-width:80em;margin:auto}table{border-collapse:collapse;font-size:80%%}
td,th{border:1px solid #ccc;padding:2px 5px;text-align:right}.ok{color:#186018}.fail{color:#a01010}</style>
<h1>Balance report</h1>
<p>%d battles of the grid (%s seeds a cell), %d of the campaign; run time %s s with %s parallel processes.
How to read it: docs/balance.md.</p>
<h2>Targets: %s</h2><ul>%s</ul>
<h2>Win rate against skill</h2><img src=win_rate_skill.png>%s
<h2>What ended the battles, health left, length</h2>%s<img src=health_left.png><img src=battle_length.png>
<h2>Campaign</h2><img src=campaign.png>%s
""" % (len(battles), timing.get("seeds", "?"), sum(1 for l in lines if l.get("kind") == "battle"),
       timing.get("total_seconds", "?"), timing.get("jobs", "?"), "all met" if summary["targets_met"] else "some NOT met",
       check_rows, skill_table_html(levels, table), endings_html(levels, table), campaign_html(lines))
    (folder / "report.html").write_text(page)
    return summary


PLOTS = ("win_rate_skill.png", "health_left.png", "battle_length.png", "campaign.png")
DOCS_MARK = "## The last report"


def markdown(folder, summary):
    """The report's targets and win-rate table as markdown, for docs/balance.md."""
    folder = Path(folder)
    table = cells(read_lines(folder / "battles.jsonl"))
    lines = read_lines(folder / "campaign.jsonl")
    timing = summary.get("timing", {})
    levels = sorted({(t, l) for t, l, _, _ in table})
    ps = [SKILLED] + chain(True) + chain(False)
    out = ["%s battles of the grid on %s seeds a cell, %d of the campaign, in %s s with %s processes "
           "(`tools/balance/balance.py --seeds %s --jobs %s`)." % (timing.get("battles", "?"), timing.get("seeds", "?"),
                                                                  sum(1 for l in lines if l.get("kind") == "battle"),
                                                                  timing.get("total_seconds", "?"), timing.get("jobs", "?"),
                                                                  timing.get("seeds", "?"), timing.get("jobs", "?")), ""]
    failed = [c["target"] for c in summary["checks"] if not c["met"]]
    out.append("Targets: %d of %d met. Not met:" % (len(summary["checks"]) - len(failed), len(summary["checks"])))
    out.append("")
    out += ["- " + t for t in failed] or ["- none"]
    out += ["", "Win rate in % (with power-ups, then without; steps are reaction s / aim error):", ""]
    out.append("| level | skilled | " + " | ".join("%.2f/%.2f%s" % (r, a, " pu" if pu else "")
                                                  for pu in (True, False) for r, a in STEPS) + " |")
    out.append("|---" * (len(ps) + 1) + "|")
    for lv in levels:
        for time in TIMES:
            out.append("| %s %s | %s |" % (label(*lv), time, " | ".join(
                "%.0f" % (100 * table[(lv[0], lv[1], time, p)].rate) if (lv[0], lv[1], time, p) in table else "-" for p in ps)))
    out += ["", "Campaign (median player, counting shopper):", "", "| level | result | gold / gems earned | going in | weapons | commando | bought (measured gain) |",
            "|---|---|---|---|---|---|---|"]
    for l in lines:
        if l.get("kind") != "battle":
            continue
        bought = "; ".join("%s (+%.0f)" % (b["what"], 100 * b["gain"]) for b in l.get("bought", [])) or "-"
        out.append("| %s | %s | %d / %d | %d / %d | %s | %d | %s |" % (
            label(l["theme"], l["level"]), "won" if l.get("won") else l.get("ended", "lost"), l.get("gold", 0),
            l.get("gems", 0), l["gold_shopped"], l["gems_shopped"], l.get("selected", ""), l.get("hero", 101), bought))
    out.append("")
    out += ["![%s](balance/%s)" % (p.split(".")[0].replace("_", " "), p) for p in PLOTS]
    return "\n".join(out) + "\n"


def write_docs(folder, summary):
    """Puts the plots into docs/balance/ and the summary under docs/balance.md's last heading."""
    docs = tables.ROOT / "docs"
    (docs / "balance").mkdir(exist_ok=True)
    for plot in PLOTS:
        (docs / "balance" / plot).write_bytes((Path(folder) / plot).read_bytes())
    page = (docs / "balance.md").read_text()
    head = page[:page.index(DOCS_MARK) + len(DOCS_MARK)]
    (docs / "balance.md").write_text(head + "\n\n" + markdown(folder, summary))


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if a != "--docs"]
    result = write(Path(args[0]) if args else tables.ROOT / "build/balance")
    if "--docs" in sys.argv:
        write_docs(Path(args[0]) if args else tables.ROOT / "build/balance", result)
    for check in result["checks"]:
        if not check["met"]:
            print("NOT met: " + check["target"])
    print("targets %s" % ("all met" if result["targets_met"] else "NOT all met"))
