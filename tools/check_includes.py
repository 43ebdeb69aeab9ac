#!/usr/bin/env python3
"""Fails when the include graph of game/ has a cycle: between folders (game/<folder>) or between files.

Usage: check_includes.py [repository root]. Prints the cycle found and exits 1; exits 0 when there is none.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/[^"]+)"', re.MULTILINE)


def find_cycle(graph):
    """One cycle of the graph as a list of nodes, or None."""
    WHITE, GREY, BLACK = 0, 1, 2
    colour = {node: WHITE for node in graph}
    stack = []

    def visit(node):
        colour[node] = GREY
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if colour.get(nxt, WHITE) == GREY:
                return stack[stack.index(nxt):] + [nxt]
            if colour.get(nxt, WHITE) == WHITE:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        colour[node] = BLACK
        return None

    for node in sorted(graph):
        if colour[node] == WHITE:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    files = {}
    for folder, _, names in os.walk(os.path.join(root, "game")):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8") as f:
                    files[rel] = set(INCLUDE.findall(f.read()))

    file_graph = {f: {i for i in inc if i in files and i != f} for f, inc in files.items()}
    folder_graph = {}
    for f, inc in file_graph.items():
        src = f.split("/")[1]
        folder_graph.setdefault(src, set())
        for i in inc:
            dst = i.split("/")[1]
            if dst != src:
                folder_graph[src].add(dst)
                folder_graph.setdefault(dst, set())

    failed = False
    for kind, graph in (("folders", folder_graph), ("files", file_graph)):
        cycle = find_cycle(graph)
        if cycle:
            print("include cycle between game/ " + kind + ": " + " -> ".join(cycle))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
