#!/usr/bin/env python3
"""Which file of the game includes which, and the circles in it.

Reads the quoted #include lines of Classes/ (paths are relative to Classes/, as the build's
include path has them) and prints:
  - every circle between files, with the include lines that close it. A class's header and
    source count as one file here: a source that includes another class's header depends on
    that class as much as its header would, so two sources including each other's headers
    close a circle even though no header includes itself back;
  - every circle between directories (battle -> actors -> battle), the same way,
so a reader sees which include a hook or an interface would cut.

  scripts/include-graph.py            both views
  scripts/include-graph.py --dot      the directory graph for Graphviz
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Classes")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_graph():
    files = {}
    for folder, _, names in os.walk(ROOT):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(folder, name), ROOT)
                files[path] = os.path.join(folder, name)
    graph = defaultdict(set)
    for path, full in files.items():
        with open(full, encoding="utf-8") as source:
            for line in source:
                match = INCLUDE.match(line)
                if match and match.group(1) in files:
                    graph[path].add(match.group(1))
    return files, graph


def directory(path):
    return os.path.dirname(path) or "."


def unit(path):
    """A class's header and source are one unit: battle/ZombieHorde.h and .cpp are battle/ZombieHorde."""
    return os.path.splitext(path)[0]


def print_circles(title, circles, edges, why):
    print(title, "none" if not circles else "")
    for part in circles:
        print("  " + " <-> ".join(part))
        members = set(part)
        for a in part:
            for b in sorted(edges[a] & members):
                print(f"    {a} -> {b}:")
                for line in sorted(why[(a, b)]):
                    print(f"      {line}")


def strongly_connected(nodes, edges):
    """Tarjan's components with more than one member (each one holds a circle)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def edges_between(graph, group):
    edges, why = defaultdict(set), defaultdict(list)
    for f, targets in graph.items():
        for g in targets:
            a, b = group(f), group(g)
            if a != b:
                edges[a].add(b)
                why[(a, b)].append(f"{f} -> {g}")
    return edges, why


def main():
    files, graph = read_graph()
    unit_edges, unit_why = edges_between(graph, unit)
    dir_edges, why = edges_between(graph, directory)
    units = {unit(f) for f in files}
    dirs = {directory(f) for f in files}

    if "--dot" in sys.argv:
        print("digraph classes {")
        for a in sorted(dir_edges):
            for b in sorted(dir_edges[a]):
                print(f'  "{a}" -> "{b}" [label="{len(why[(a, b)])}"];')
        print("}")
        return 0

    print_circles("Circles between files:", strongly_connected(units, unit_edges), unit_edges, unit_why)
    print()
    print_circles("Circles between directories:", strongly_connected(dirs, dir_edges), dir_edges, why)
    return 0


if __name__ == "__main__":
    sys.exit(main())
