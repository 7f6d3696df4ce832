#!/usr/bin/env python3
"""Kills the game at random moments and checks that its profile keeps every committed write.

The program runs headless on a file profile with the first-day demo script (the first launch,
the training battle, the armoury, level 1 and the daily reward) and tells every profile write
and commit through --commit-log. A kill comes at a random moment, by the child's process id.
Afterwards the profile must pass SQLite's integrity check and hold exactly what the committed
writes say, or that plus the one group of writes that was on its way (never a part of it). A
profile that says its first-run values are written must hold all of them. Several launches
run on the same profile before a fresh one starts, so recovery after a kill is tested as well.

Usage: kill_loop.py --program BUILD/zombie-defence --kills 200 [--seed 1] [--jobs 2]
Exit status 0 when nothing was lost or damaged; the figures are printed either way.
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEMO = os.path.join(HERE, "..", "..", "assets", "demo", "first-day.txt")
DEFAULTS_DONE = "is_userdefaults_set"


def read_profile(path):
    """Rows as {key: (type, value)} and the integrity check's verdict.

    A kill can leave the write-ahead log's shared-memory index half made, and a read-only
    connection may not rebuild it ("attempt to write a readonly database"). So the check reads a
    copy of the database and its log without the index: SQLite rebuilds the index from the log
    exactly as the game's next launch does, and the profile itself is left as the kill left it.
    """
    if not os.path.exists(path):
        return {}, "ok"
    with tempfile.TemporaryDirectory(prefix="zd-read-") as folder:
        copy = os.path.join(folder, "profile.db")
        for suffix in ("", "-wal", "-journal"):
            if os.path.exists(path + suffix):
                shutil.copyfile(path + suffix, copy + suffix)
        db = sqlite3.connect(copy)
        try:
            verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
            tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
            rows = {}
            if "settings" in tables:
                for key, kind, value in db.execute("SELECT key, type, value FROM settings"):
                    rows[key] = (kind, bool(value) if kind == "bool" else value)
            return rows, verdict
        finally:
            db.close()


HOT_JOURNAL_WRITER = """
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA cache_size=1")
db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY, type TEXT, value)")
db.execute("INSERT INTO settings VALUES('gold_score', 'int', 3000)")
db.execute("BEGIN")
for i in range(3000):
    db.execute("INSERT INTO settings VALUES(?, 'int', ?)", ("k%d" % i, i))
os._exit(0)
"""


def reader_survives_a_hot_journal(folder):
    """A kill in the middle of a rollback-journal transaction leaves a hot journal, which a
    read-only connection refuses to read. The reader must see the state before that
    transaction, and leave the journal where it is for the next launch to roll back."""
    path = os.path.join(folder, "hot.db")
    subprocess.run([sys.executable, "-c", HOT_JOURNAL_WRITER, path], check=True)
    if not os.path.exists(path + "-journal"):
        return "the fixture left no hot journal"
    rows, verdict = read_profile(path)
    if verdict != "ok" or rows != {"gold_score": ("int", 3000)}:
        return f"read {len(rows)} rows, integrity {verdict}"
    if not os.path.exists(path + "-journal"):
        return "the reader rolled back the profile itself"
    return None


def apply(state, lines):
    state = dict(state)
    for entry in lines:
        if "set" in entry:
            value = entry["value"]
            state[entry["set"]] = (entry["type"], value)
        elif "remove" in entry:
            state.pop(entry["remove"], None)
    return state


def committed_and_pending(log_path, baseline):
    """The state the commits promise, the writes announced after the last commit, and the
    number of committed writes."""
    committed, pending, writes = dict(baseline), [], 0
    first_group = None
    with open(log_path) as log:
        for line in log:
            line = line.strip()
            if not line:
                continue
            try:
                entry = json.loads(line)
            except ValueError:
                break  # a line cut by the kill was never followed by its commit
            if entry.get("commit"):
                if first_group is None:
                    first_group = [e["set"] for e in pending if "set" in e]
                committed = apply(committed, pending)
                writes += len(pending)
                pending = []
            else:
                pending.append(entry)
    return committed, pending, writes, first_group or []


def same(a, b):
    if a.keys() != b.keys():
        return False
    for key in a:
        (ta, va), (tb, vb) = a[key], b[key]
        if ta != tb:
            return False
        if isinstance(va, float) or isinstance(vb, float):
            if float(va) != float(vb):
                return False
        elif va != vb:
            return False
    return True


class Figures:
    def __init__(self):
        self.lock = threading.Lock()
        self.kills = 0
        self.finished_first = 0
        self.writes_compared = 0
        self.lost = 0
        self.corrupt = 0
        self.incomplete_defaults = 0
        self.checker_faults = 0
        self.problems = []


def first_run_keys(program, folder):
    """The keys of the first launch's defaults, from a run that is not killed."""
    profile = os.path.join(folder, "reference.db")
    log = os.path.join(folder, "reference.log")
    subprocess.run([program, "--headless", "--profile", profile, "--seed", "5", "--clock", "1699972200",
                    "--max-seconds", "0.5", "--log", os.devnull, "--commit-log", log],
                   check=True, env=dict(os.environ, TZ="UTC"), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, _, first = committed_and_pending(log, {})
    return set(first)


def chain(program, folder, rng, figures, kills, defaults, full_run_seconds):
    """Runs one chain of launches; a checker fault is a problem of its own, not a silent short count."""
    try:
        launches(program, folder, rng, figures, kills, defaults, full_run_seconds)
    except Exception as error:  # noqa: BLE001 - any fault of the checker must reach the report
        with figures.lock:
            figures.checker_faults += 1
            figures.problems.append(f"checker fault in {os.path.basename(folder)}: {error!r}")


def launches(program, folder, rng, figures, kills, defaults, full_run_seconds):
    """Launches on one profile, each killed at a random moment, until `kills` are done."""
    done = 0
    while done < kills:
        profile = os.path.join(folder, "profile.db")
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(profile + suffix):
                os.remove(profile + suffix)
        baseline = {}
        for _ in range(rng.randint(1, 4)):
            if done >= kills:
                break
            log = os.path.join(folder, "commits.log")
            open(log, "w").close()
            child = subprocess.Popen(
                [program, "--headless", "--profile", profile, "--seed", str(rng.randint(1, 1 << 30)),
                 "--clock", "1699972200", "--script", DEMO, "--log", os.devnull, "--commit-log", log],
                env=dict(os.environ, TZ="UTC"), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.0, full_run_seconds))
            killed = child.poll() is None
            if killed:
                os.kill(child.pid, signal.SIGKILL)
            child.wait()
            found, verdict = read_profile(profile)
            committed, pending, writes, _ = committed_and_pending(log, baseline)
            whole = same(found, committed) or same(found, apply(committed, pending))
            with figures.lock:
                if killed:
                    figures.kills += 1
                    done += 1
                else:
                    figures.finished_first += 1
                figures.writes_compared += writes
                if verdict != "ok":
                    figures.corrupt += 1
                    figures.problems.append(f"integrity: {verdict}")
                if not whole:
                    figures.lost += 1
                    missing = [k for k in committed if found.get(k) != committed[k]]
                    figures.problems.append(f"profile differs from its commits: {missing[:5]}")
                if found.get(DEFAULTS_DONE, (None, 0))[1] == 1 and not defaults <= found.keys():
                    figures.incomplete_defaults += 1
                    figures.problems.append(f"first-run values missing: {sorted(defaults - found.keys())[:5]}")
            baseline = found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="zd-kill-") as root:
        fault = reader_survives_a_hot_journal(root)
        if fault:
            print(f"kill loop: the profile reader fails on a hot journal: {fault}")
            return 1
        defaults = first_run_keys(args.program, root)
        started = time.monotonic()
        subprocess.run([args.program, "--headless", "--profile", os.path.join(root, "timing.db"), "--seed", "5",
                        "--clock", "1699972200", "--script", DEMO, "--log", os.devnull],
                       check=True, env=dict(os.environ, TZ="UTC"), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        full_run_seconds = time.monotonic() - started
        figures = Figures()
        threads = []
        for job in range(args.jobs):
            folder = os.path.join(root, f"job{job}")
            os.makedirs(folder)
            share = args.kills // args.jobs + (1 if job < args.kills % args.jobs else 0)
            rng = random.Random(args.seed * 1000 + job)
            threads.append(threading.Thread(target=chain, args=(args.program, folder, rng, figures, share, defaults,
                                                                full_run_seconds)))
        for t in threads:
            t.start()
        for t in threads:
            t.join()

    print(f"kill loop: {figures.kills} kills (seed {args.seed}), {figures.finished_first} runs ended before their kill, "
          f"{figures.writes_compared} committed writes compared, {figures.lost} lost, {figures.corrupt} corrupt, "
          f"{figures.incomplete_defaults} half-written first launches; {len(defaults)} first-run keys; "
          f"a whole run takes {full_run_seconds:.2f} s")
    for problem in figures.problems[:20]:
        print("  " + problem)
    if figures.checker_faults:
        print(f"kill loop: the checker itself failed {figures.checker_faults} time(s); see above")
    bad = figures.lost or figures.corrupt or figures.incomplete_defaults or figures.checker_faults
    return 1 if bad or figures.kills < args.kills else 0


if __name__ == "__main__":
    sys.exit(main())
