#!/usr/bin/env python3
"""Plants simple mutants in the named source files, one at a time, and reports the survivors.

A developer's tool for trying a room's tests before leaving it: each mutant (a comparison
flipped, a bound moved by one, a statement dropped, two arguments swapped) is written into the
file, the build tree is rebuilt incrementally, the tests run, and the file gets its own bytes
back (also on Ctrl-C or an error). A mutant the tests do not notice is printed as file:line
with what changed. Not a gate: some survivors are harmless (a log line's argument, a change
nobody can see), and no share of killed mutants is a goal.

    scripts/mutate.py Classes/battle/WeaponBar.cpp
    scripts/mutate.py Classes/battle/BattleLoot.cpp:60-120 -R 'Battle' --max 30 --seed 2
    scripts/mutate.py Classes/battle/WeaponBar.cpp --list

The build tree must be configured (cmake --preset dev) and built; after the run it is rebuilt
from the restored files, so it matches the sources again.
"""
import argparse
import os
import random
import re
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

PUNCTUATORS = sorted(
    "<<= >>= ->* ... :: -> ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^= ## "
    "{ } [ ] ( ) ; : , . ? ~ ! + - * / % ^ & | = < > #".split(),
    key=len, reverse=True)

# Flipping a comparison turns it into its negation; moving a bound shifts the edge by one.
FLIP = {"<": ">=", ">=": "<", ">": "<=", "<=": ">", "==": "!=", "!=": "==", "&&": "||", "||": "&&"}
BOUND = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
# Calls whose two arguments may change places without changing anything.
SYMMETRIC_CALLS = {"min", "max", "swap", "saturatingAdd", "intersectsRect", "Vec2", "Size"}
# Calls that only say something: their mutants are noise.
QUIET_CALLS = {"log", "logError", "logWarning", "formatText", "snprintf", "printf"}
DECLARATION_WORDS = {"const", "constexpr", "static", "auto", "int", "float", "double", "bool", "char",
                     "long", "short", "unsigned", "size_t", "int64_t", "uint32_t", "struct", "class",
                     "using", "namespace", "typedef", "template", "return", "break", "continue", "case",
                     "default", "goto", "throw", "else", "do", "for", "while", "switch", "new", "delete"}


@dataclass
class Token:
    kind: str  # "id", "num", "str", "punct"
    text: str
    start: int
    end: int


@dataclass
class Mutant:
    path: Path
    line: int  # 1-based
    kind: str
    before: str  # the whole line as it was
    after: str   # the whole line as mutated
    what: str

    def where(self) -> str:
        try:
            shown = self.path.relative_to(ROOT)
        except ValueError:
            shown = self.path
        return f"{shown}:{self.line}"


def tokenize(line: str, in_comment: bool):
    """The code tokens of one line; comments and strings are skipped. Returns (tokens, in_comment)."""
    tokens = []
    i, n = 0, len(line)
    while i < n:
        if in_comment:
            close = line.find("*/", i)
            if close < 0:
                return tokens, True
            i, in_comment = close + 2, False
            continue
        c = line[i]
        if c.isspace():
            i += 1
        elif line.startswith("//", i):
            break
        elif line.startswith("/*", i):
            in_comment, i = True, i + 2
        elif c in "\"'":
            j = i + 1
            while j < n and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            tokens.append(Token("str", line[i:j + 1], i, min(j + 1, n)))
            i = j + 1
        elif c.isalpha() or c == "_":
            m = re.match(r"[A-Za-z_]\w*", line[i:])
            tokens.append(Token("id", m.group(), i, i + m.end()))
            i += m.end()
        elif c.isdigit() or (c == "." and i + 1 < n and line[i + 1].isdigit()):
            m = re.match(r"[0-9.]([0-9A-Za-z_.']|[eE][+-])*", line[i:])
            tokens.append(Token("num", m.group(), i, i + m.end()))
            i += m.end()
        else:
            p = next((p for p in PUNCTUATORS if line.startswith(p, i)), c)
            tokens.append(Token("punct", p, i, i + len(p)))
            i += len(p)
    return tokens, in_comment


def is_int_literal(text: str) -> bool:
    return re.fullmatch(r"\d+[uUlL]*", text) is not None


def spaced(line: str, tok: Token) -> bool:
    # '<' and '>' are comparisons only when written with a space each side (the house format);
    # without, they are template brackets.
    return tok.start > 0 and line[tok.start - 1] == " " and tok.end < len(line) and line[tok.end] == " "


def replace(line: str, tok: Token, text: str) -> str:
    return line[:tok.start] + text + line[tok.end:]


def is_quiet(tokens) -> bool:
    return any(t.kind == "id" and t.text in QUIET_CALLS for t in tokens)


def comparison_mutants(path, number, line, tokens):
    for tok in tokens:
        if tok.kind != "punct" or tok.text not in FLIP:
            continue
        if tok.text in ("<", ">") and not spaced(line, tok):
            continue
        yield Mutant(path, number, "comparison flipped", line, replace(line, tok, FLIP[tok.text]),
                     f"'{tok.text}' -> '{FLIP[tok.text]}'")
        if tok.text in BOUND:
            yield Mutant(path, number, "bound moved by one", line, replace(line, tok, BOUND[tok.text]),
                         f"'{tok.text}' -> '{BOUND[tok.text]}'")


def literal_mutants(path, number, line, tokens):
    for k, tok in enumerate(tokens):
        if tok.kind != "num" or not is_int_literal(tok.text):
            continue
        # An index into an array or a bit-width is not a bound.
        if k > 0 and tokens[k - 1].text == "[":
            continue
        digits = re.match(r"\d+", tok.text).group()
        suffix = tok.text[len(digits):]
        value = int(digits)
        for moved in (value + 1, value - 1):
            if moved < 0:
                continue
            yield Mutant(path, number, "bound moved by one", line, replace(line, tok, f"{moved}{suffix}"),
                         f"{tok.text} -> {moved}{suffix}")


def starts_statement(previous_code: str) -> bool:
    return previous_code == "" or previous_code.endswith((";", "{", "}", ":")) or previous_code.startswith("#")


def drop_mutant(path, number, line, tokens, previous_code):
    code = line.strip()
    if not tokens or not code.endswith(";") or "{" in code or "}" in code:
        return
    if not starts_statement(previous_code) or tokens[0].text in DECLARATION_WORDS or tokens[0].text == "#":
        return
    if code.count("(") != code.count(")"):
        return
    # A guard against a missing node ("if (!menu_) return;") only matters when something else
    # already went wrong; dropping it is noise.
    if re.fullmatch(r"if \(!?[\w.>-]+\) return[^;]*;", code):
        return
    if tokens[0].text != "if":
        # A name (a.b, a->b, a::b, *p) followed by an identifier is a declaration, not an act.
        k = 0
        while k < len(tokens) and tokens[k].text == "*":
            k += 1
        while k + 2 < len(tokens) and tokens[k].kind == "id" and tokens[k + 1].text in ("::", ".", "->"):
            k += 2
        if k + 1 >= len(tokens) or tokens[k].kind != "id":
            return
        follower = tokens[k + 1]
        if follower.kind == "id" or follower.text in ("<", "&", "*", ";"):
            return
    indent = line[:len(line) - len(line.lstrip())]
    yield Mutant(path, number, "statement dropped", line, indent + ";", f"dropped: {code}")


def swap_mutants(path, number, line, tokens):
    for k in range(len(tokens) - 1):
        name, opener = tokens[k], tokens[k + 1]
        if name.kind != "id" or opener.text != "(" or name.text in SYMMETRIC_CALLS | QUIET_CALLS:
            continue
        if name.text in DECLARATION_WORDS or name.text in ("if", "while", "for", "switch", "sizeof", "catch"):
            continue
        depth, commas, close = 0, [], None
        for t in tokens[k + 1:]:
            if t.text in ("(", "[", "{"):
                depth += 1
            elif t.text in (")", "]", "}"):
                depth -= 1
                if depth == 0:
                    close = t
                    break
            elif t.text == "," and depth == 1:
                commas.append(t)
        if close is None or len(commas) != 1:
            continue
        first = line[opener.end:commas[0].start].strip()
        second = line[commas[0].end:close.start].strip()
        if not first or not second or first == second:
            continue
        # Parameters of a definition ("int a, int b") and lambdas are not arguments to swap.
        if any(re.fullmatch(r"[\w:<>&*\s]+\s[&*]*\w+", a) for a in (first, second)) or "{" in first + second:
            continue
        swapped = line[:opener.end] + second + ", " + first + line[close.start:]
        yield Mutant(path, number, "arguments swapped", line, swapped, f"{name.text}({first}, {second}) -> ({second}, {first})")


def mutants_of(path: Path, first: int, last: int):
    lines = path.read_text().split("\n")
    out = []
    in_comment = False
    previous_code = ""
    for index, line in enumerate(lines):
        number = index + 1
        was_in_comment = in_comment
        tokens, in_comment = tokenize(line, in_comment)
        stripped = line.strip()
        code_line = bool(tokens) and not was_in_comment
        if first <= number <= last and code_line and not stripped.startswith("#") and "static_assert" not in line \
                and not is_quiet(tokens):
            out += comparison_mutants(path, number, line, tokens)
            out += literal_mutants(path, number, line, tokens)
            out += drop_mutant(path, number, line, tokens, previous_code)
            out += swap_mutants(path, number, line, tokens)
        if tokens:
            previous_code = re.sub(r"//.*$", "", stripped).strip()
    return out


def parse_target(text: str):
    m = re.fullmatch(r"(.+?)(?::(\d+)(?:-(\d+))?)?", text)
    path = Path(m.group(1))
    if not path.is_absolute():
        path = (Path.cwd() / path).resolve()
    if not path.is_file():
        sys.exit(f"mutate.py: no such file: {m.group(1)}")
    first = int(m.group(2)) if m.group(2) else 1
    last = int(m.group(3)) if m.group(3) else (first if m.group(2) else 10**9)
    return path, first, last


class Restorer:
    """Keeps every touched file's bytes and puts them back, whatever ends the run."""

    def __init__(self):
        self.saved = {}

    def write(self, path: Path, text: str):
        self.saved.setdefault(path, path.read_bytes())
        path.write_text(text)

    def restore(self):
        for path, data in self.saved.items():
            if path.read_bytes() != data:
                path.write_bytes(data)


def run(command, timeout, quiet=True):
    """Runs the command in its own process group; (returncode or None on timeout, seconds, output)."""
    start = time.monotonic()
    proc = subprocess.Popen(command, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            start_new_session=True)
    try:
        output, _ = proc.communicate(timeout=timeout)
        return proc.returncode, time.monotonic() - start, output
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        output, _ = proc.communicate()
        return None, time.monotonic() - start, output
    except BaseException:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        raise


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("files", nargs="+", help="FILE or FILE:LINE or FILE:FIRST-LAST")
    parser.add_argument("-R", "--tests-regex", default="", help="ctest -R filter (default: the whole suite)")
    parser.add_argument("--build-dir", default="build/dev", help="configured build tree (default build/dev)")
    parser.add_argument("--target", action="append", default=[],
                        help="build only this target (repeatable; default: everything)")
    parser.add_argument("--max", type=int, default=0, help="try at most this many mutants, sampled")
    parser.add_argument("--seed", type=int, default=1, help="seed of the sample (default 1)")
    parser.add_argument("--timeout", type=float, default=300.0,
                        help="seconds one test run may take; longer counts as noticed (default 300)")
    parser.add_argument("-j", "--jobs", type=int, default=6, help="parallel jobs for the build and ctest")
    parser.add_argument("--kinds", default="",
                        help="comma-separated subset: comparison,bound,statement,arguments")
    parser.add_argument("--list", action="store_true", help="only list the mutants")
    args = parser.parse_args()

    mutants = []
    for target in args.files:
        path, first, last = parse_target(target)
        mutants += mutants_of(path, first, last)
    if args.kinds:
        wanted = {k.strip() for k in args.kinds.split(",")}
        mutants = [m for m in mutants if m.kind.split()[0] in wanted]
    if args.max and len(mutants) > args.max:
        mutants = random.Random(args.seed).sample(mutants, args.max)
        mutants.sort(key=lambda m: (str(m.path), m.line))
    if args.list:
        for m in mutants:
            print(f"{m.where()}: {m.kind}: {m.what}")
        print(f"{len(mutants)} mutants")
        return 0

    build_dir = (ROOT / args.build_dir) if not Path(args.build_dir).is_absolute() else Path(args.build_dir)
    build = ["cmake", "--build", str(build_dir), "-j", str(args.jobs)]
    for t in args.target:
        build += ["--target", t]
    test = ["ctest", "--test-dir", str(build_dir), "-j", str(args.jobs), "--timeout", str(args.timeout),
            "--stop-on-failure", "--output-on-failure"]
    if args.tests_regex:
        test += ["-R", args.tests_regex]

    restorer = Restorer()
    # Ctrl-C and a kill of the script still put the files back. SIGINT is set explicitly: a
    # shell starting the script in the background would have it ignored.
    def interrupted(*_):
        raise KeyboardInterrupt()

    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)
    survivors, noticed, unbuilt, timed_out = [], 0, 0, 0
    try:
        rc, seconds, output = run(build, None)
        if rc != 0:
            print(output[-3000:])
            sys.exit("mutate.py: the unmutated tree does not build")
        rc, seconds, output = run(test, args.timeout * 4)
        if rc != 0:
            print(output[-3000:])
            sys.exit("mutate.py: the tests fail without any mutant; fix them first")
        print(f"{len(mutants)} mutants; the tests take {seconds:.1f} s unmutated", flush=True)
        for index, m in enumerate(mutants, 1):
            lines = m.path.read_text().split("\n")
            lines[m.line - 1] = m.after
            restorer.write(m.path, "\n".join(lines))
            label = f"[{index}/{len(mutants)}] {m.where()}: {m.kind}: {m.what}"
            rc, built, output = run(build, None)
            if rc != 0:
                unbuilt += 1
                print(f"{label}  (does not build)", flush=True)
            else:
                rc, seconds, output = run(test, args.timeout * 4)
                if rc is None:
                    timed_out += 1
                    print(f"{label}  noticed (timed out after {seconds:.0f} s)", flush=True)
                elif rc != 0:
                    noticed += 1
                    # The summary lists the tests that failed; those stopped by the first failure say
                    # "Not Run".
                    failed = re.findall(r"\d+ - (\S+) \((?!Not Run)", output)
                    print(f"{label}  noticed by {failed[0] if failed else 'a failing test'} "
                          f"(build {built:.0f} s, tests {seconds:.1f} s)", flush=True)
                else:
                    survivors.append(m)
                    print(f"{label}  SURVIVED (build {built:.0f} s, tests {seconds:.1f} s)", flush=True)
            restorer.restore()
    except KeyboardInterrupt:
        print("\nmutate.py: interrupted", flush=True)
    finally:
        restorer.restore()
        # The objects were built from mutants: build the restored sources once more.
        if restorer.saved:
            run(build, None)

    print(f"\n{noticed + timed_out} noticed ({timed_out} by time-out), {len(survivors)} survived, "
          f"{unbuilt} did not build")
    if survivors:
        print("Survivors:")
        for m in survivors:
            print(f"  {m.where()}: {m.kind}: {m.what}")
            print(f"      {m.before.strip()}")
            print(f"   -> {m.after.strip()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
