#!/usr/bin/env python3
"""Fails when a source file includes a folder that sits above its own in the layer order.

The order (lowest first) is the one in README.md's "Layers" section; a folder may include
itself and any folder before it. Only src/app/ may include SDL, OpenGL or Dear ImGui. Tests,
benchmarks and examples are not checked: they may put any folders together.
"""
import os
import re
import sys

ORDER = [
    "platform", "services", "analytics", "meta", "ship", "interface", "scenery", "enemies",
    "weapons", "stats", "progression", "stage", "content", "app",
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)
FRONT_END = re.compile(r'^\s*#\s*include\s+<(SDL|GL/|epoxy/|imgui|backends/)', re.M)


def check(root):
    rank = {name: i for i, name in enumerate(ORDER)}
    problems = []
    src = os.path.join(root, "src")
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        if folder not in rank:
            problems.append(f"src/{folder}/: not in the layer order (scripts/check-layers.py)")
            continue
        for dirpath, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                file = os.path.join(dirpath, name)
                with open(file, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                rel = os.path.relpath(file, root)
                if folder != "app" and FRONT_END.search(text):
                    problems.append(f"{rel}: only src/app/ may include SDL, OpenGL or ImGui")
                for target in INCLUDE.findall(text):
                    if target in rank and rank[target] > rank[folder]:
                        problems.append(f"{rel}: includes {target}/, which sits above {folder}/")
    return problems


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print("layer order: " + " < ".join(ORDER), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
