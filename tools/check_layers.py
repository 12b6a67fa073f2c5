#!/usr/bin/env python3
"""Checks the include layers of the source tree; prints each broken rule and exits 1 if any.

  - nothing in engine/ includes game/ or services/;
  - engine/core includes nothing above it (only engine/core);
  - engine/draw does not include engine/ui;
  - SDL headers are included only inside engine/draw, engine/audio and engine/input, and none
    reaches game/ or services/ code through the engine headers they include.

Usage: tools/check_layers.py [root]   (root: the checkout, by default the parent of tools/)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SOURCE_DIRS = ("engine", "game", "services", "app")
SDL_HOMES = ("engine/draw/", "engine/audio/", "engine/input/")


def sources(root):
    for top in SOURCE_DIRS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith((".h", ".hpp", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        text = f.read()
    # Comments may quote an include; only real directives count.
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return [(kind, name) for kind, name in INCLUDE.findall(text)]


def project_header(root, name):
    """The checkout path of an included project header, or None for system headers."""
    for candidate in (name, os.path.join("services/include", name)):
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def is_sdl(name):
    return re.match(r"SDL2?/|SDL[_.]", name) is not None


def check(root):
    problems = []
    graph = {}
    files = sorted(sources(root))
    for path in files:
        graph[path] = includes(root, path)

    for path in files:
        for kind, name in graph[path]:
            target = project_header(root, name) or name
            if path.startswith("engine/"):
                if target.startswith(("game/", "services/")) or name.startswith("services/"):
                    problems.append(f"{path}: the engine includes {name}")
                if path.startswith("engine/core/") and target.startswith(("engine/", "game/", "app/")) \
                        and not target.startswith("engine/core/"):
                    problems.append(f"{path}: engine/core includes {name}, which is above it")
                if path.startswith("engine/draw/") and target.startswith("engine/ui/"):
                    problems.append(f"{path}: engine/draw includes {name} from engine/ui")
            if kind == "<" and is_sdl(name) and not path.startswith(SDL_HOMES):
                problems.append(f"{path}: includes <{name}> outside engine/draw, engine/audio, engine/input")

    # SDL reaching game and services code through engine headers.
    sdl_memo = {}

    def sdl_chain(header, seen):
        if header in sdl_memo:
            return sdl_memo[header]
        if header in seen or header not in graph:
            return None
        seen.add(header)
        chain = None
        for kind, name in graph[header]:
            if is_sdl(name):
                chain = [header, f"<{name}>"]
                break
            target = project_header(root, name)
            if target:
                sub = sdl_chain(target, seen)
                if sub:
                    chain = [header] + sub
                    break
        sdl_memo[header] = chain
        return chain

    for path in files:
        if not path.startswith(("game/", "services/")):
            continue
        for _, name in graph[path]:
            target = project_header(root, name)
            if target and target.startswith("engine/"):
                chain = sdl_chain(target, set())
                if chain:
                    problems.append(f"{path}: SDL reaches it through " + " -> ".join(chain))
                    break
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} layer rule(s) broken", file=sys.stderr)
        return 1
    print("layers: fine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
