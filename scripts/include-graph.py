#!/usr/bin/env python3
"""Prints the include graph of the engine's modules and fails when it has a cycle.

A module is a folder under engine/ (engine/render/gl is a module of its own
beside engine/render); an edge A -> B says that a source or header of A
includes a header of B. The graph must have no cycle, so that every module can
be read, built and tested on top of the ones it includes. On a cycle the script
names its modules and, for each edge of it, the include lines that make it, and
exits with status 1.

    scripts/include-graph.py            # the graph, one module a line
    scripts/include-graph.py --dot      # the graph for Graphviz
"""

import argparse
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENGINE = os.path.join(ROOT, "engine")
INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([^"]+)"')
SOURCES = (".h", ".cpp", ".inl")


def read_graph():
    """Edges as {module: {included module: [(file, line number), ...]}}."""
    edges = defaultdict(lambda: defaultdict(list))
    modules = set()
    for folder, _, files in os.walk(ENGINE):
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            module = os.path.relpath(folder, ENGINE)
            modules.add(module)
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = os.path.dirname(match.group(1))
                    if target and target != module:
                        edges[module][target].append((os.path.relpath(path, ROOT), number))
    for targets in edges.values():
        modules.update(targets)
    return sorted(modules), edges


def cycles(modules, edges):
    """The strongly connected components of more than one module (Tarjan)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = [0]

    def visit(module):
        index[module] = low[module] = counter[0]
        counter[0] += 1
        stack.append(module)
        on_stack.add(module)
        for target in sorted(edges.get(module, {})):
            if target not in index:
                visit(target)
                low[module] = min(low[module], low[target])
            elif target in on_stack:
                low[module] = min(low[module], index[target])
        if low[module] == index[module]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == module:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for module in modules:
        if module not in index:
            visit(module)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dot", action="store_true", help="print the graph for Graphviz")
    options = parser.parse_args()
    modules, edges = read_graph()
    if options.dot:
        print("digraph engine {")
        for module in modules:
            for target in sorted(edges.get(module, {})):
                print(f'    "{module}" -> "{target}";')
        print("}")
    else:
        for module in modules:
            targets = sorted(edges.get(module, {}))
            print(f"{module} -> {', '.join(targets) if targets else '(nothing)'}")
    found = cycles(modules, edges)
    if not found:
        if not options.dot:
            print(f"include-graph: {len(modules)} modules, no cycle")
        return 0
    for component in found:
        members = set(component)
        print(f"include-graph: cycle among {', '.join(component)}", file=sys.stderr)
        for module in component:
            for target in sorted(edges[module]):
                if target not in members:
                    continue
                where = edges[module][target]
                shown = ", ".join(f"{path}:{line}" for path, line in where[:3])
                more = f" and {len(where) - 3} more" if len(where) > 3 else ""
                print(f"  {module} -> {target}: {shown}{more}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
