#!/usr/bin/env python3
"""A monkey of our own: a seeded random player of the real game, with checks after every run.

It writes a play script of random taps, presses, releases and drags (with short random waits,
some aimed at active buttons and pictures, now and then the mode's back button) and plays it with
`pomko --headless --fast --script` at a chosen screen size. A run can start inside a mode: it
goes through the home table, and taps that table again whenever the home room is back.

After every run it checks that
  - the process ended cleanly (exit code 0, within its time limit),
  - no sanitizer reported anything on standard error,
  - log.txt has no error line,
  - prefs.json parses, and its save record "Data" has the shape the game writes,
  - a fresh start on the same data folder reaches the home panel.

Commands (see the README, "The monkey"):
  monkey.py tables --game PATH                        the home tables and the mode behind each
  monkey.py run --game PATH --table K --seed S ...    one run (--table home: the whole game)
  monkey.py modes --game PATH --seeds 1,2 ...         every table, every seed, 16:9 and 4:3
  monkey.py kill --game PATH --times 40               kills around saves, then checks prefs.json
"""

import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

# The stand-in services answer at once, so the start-up does not depend on the machine's speed.
SERVICE_SETTINGS = {"dependencyDelayMs": 0, "tokenDelayMs": 0}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "SUMMARY: AddressSanitizer")
# The first-run lengths of the save record's lists; a record may hold longer ones.
SAVE_LISTS = {"hangMockData": 6, "sockData": 8, "glovesData": 8}
WREATH_STEPS = [4, 2, 12, 16, 6]
HOME = {"path": "Canvas/HomePanel"}
INTRO_PLAY = {"component": "IntroPanel", "field": "playBtn"}


class RunFailed(Exception):
    pass


# ---------------------------------------------------------------- scripts

def to_home():
    """Lines that start the game and wait until the home room is there and its tour is over."""
    return [
        {"waitFor": {"target": INTRO_PLAY, "timeout": 600}},
        {"wait": 1},
        {"tap": INTRO_PLAY},
        {"waitFor": {"target": HOME, "timeout": 60}},
        {"wait": 6},
    ]


def start_table(index):
    return [{"tap": {"type": "ModeItem", "index": index}}, {"wait": 3}]


def random_wait(rng):
    r = rng.random()
    if r < 0.7:
        return round(rng.uniform(0, 0.3), 3)
    if r < 0.95:
        return round(rng.uniform(0.3, 1.5), 3)
    return round(rng.uniform(1.5, 4), 3)


def random_lines(rng, count, canvas_width, table, back_button):
    """`count` random actions, each followed by a short random wait."""
    half_w, half_h = canvas_width / 2, 540

    def point():
        return [round(rng.uniform(-half_w, half_w)), round(rng.uniform(-half_h, half_h))]

    def thing(kind, most):
        return {"type": kind, "index": rng.randrange(most), "optional": True}

    lines = []
    for _ in range(count):
        r = rng.random()
        if r < 0.28:
            lines.append({"tap": point()})
        elif r < 0.43:
            lines.append({"tap": thing("Button", 12)})
        elif r < 0.58:
            drag = {"from": point(), "to": point(), "duration": round(rng.uniform(0.05, 0.8), 3)}
            if rng.random() < 0.3:
                drag["via"] = [point() for _ in range(rng.randint(1, 3))]
            lines.append({"drag": drag})
        elif r < 0.73:
            # Most things a child drags are pictures: start on one, end anywhere.
            lines.append({"drag": {"from": thing("Image", 80), "to": point(),
                                   "duration": round(rng.uniform(0.1, 1.0), 3)}})
        elif r < 0.82:
            lines.append({"press": point()})
        elif r < 0.90:
            lines.append({"release": point()})
        elif r < 0.93:
            lines.append({"tap": thing("ModeItem", 8)} if table is None else {"tap": point()})
        elif r < 0.955 and back_button:
            lines.append({"tap": dict(back_button, optional=True)})
        elif r < 0.985 and table is not None:
            # Back at home (after the back button or a finish): into the same table again.
            lines += [{"tap": dict(INTRO_PLAY, optional=True)}, {"wait": 1.5},
                      {"tap": {"type": "ModeItem", "index": table, "optional": True}}, {"wait": 2.5}]
        else:
            lines.append({"wait": round(rng.uniform(2, 6), 3)})
        lines.append({"wait": random_wait(rng)})
    return lines


def write_script(path, lines):
    with open(path, "w") as out:
        for line in lines:
            out.write(json.dumps(line) + "\n")


# ---------------------------------------------------------------- running the game

def fresh_data_dir(root, name):
    folder = Path(root) / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    (folder / "services.json").write_text(json.dumps(SERVICE_SETTINGS))
    return folder


def play(game, script, data_dir, size, seed, limit):
    """Plays `script`; returns (exit code, stderr text). Raises RunFailed on a hang."""
    width, height = size
    cmd = [game, "--headless", "--fast", "--script", str(script), "--data-dir", str(data_dir),
           "--width", str(width), "--height", str(height), "--seed", str(seed)]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    try:
        done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              timeout=limit, text=True, errors="replace")
    except subprocess.TimeoutExpired:
        raise RunFailed(f"did not end within {limit} s: {' '.join(cmd)}")
    return done.returncode, done.stderr


def check_save_record(data_dir):
    path = Path(data_dir) / "prefs.json"
    try:
        prefs = json.loads(path.read_text())
    except (OSError, ValueError) as e:
        raise RunFailed(f"{path} does not parse: {e}")
    if not isinstance(prefs, dict) or not isinstance(prefs.get("Data"), str):
        raise RunFailed(f"{path} has no save record under \"Data\"")
    check_record_text(prefs["Data"], path)


def check_record_text(text, where):
    def flags(v, least, name):
        if not isinstance(v, list) or len(v) < least or not all(isinstance(f, bool) for f in v):
            raise RunFailed(f"{where}: {name} is not a list of at least {least} flags")

    try:
        record = json.loads(text)
    except ValueError as e:
        raise RunFailed(f"{where}: the save record does not parse: {e}")
    if not isinstance(record, dict):
        raise RunFailed(f"{where}: the save record is not an object")
    if list(record)[:5] != ["unlockItems", "hangMockData", "sockData", "glovesData", "wreathData"]:
        raise RunFailed(f"{where}: the save record's keys are {list(record)}")
    flags(record["unlockItems"], 0, "unlockItems")
    for key, least in SAVE_LISTS.items():
        flags((record[key] or {}).get("decorItems"), least, key + ".decorItems")
    steps = (record["wreathData"] or {}).get("items")
    if not isinstance(steps, list) or len(steps) < len(WREATH_STEPS):
        raise RunFailed(f"{where}: wreathData.items has fewer than {len(WREATH_STEPS)} steps")
    for i, least in enumerate(WREATH_STEPS):
        flags((steps[i] or {}).get("decorItems"), least, f"wreathData.items[{i}].decorItems")


def check_run(code, stderr, data_dir, what, allowed_error=None):
    marks = [line for line in stderr.splitlines() if any(m in line for m in SANITIZER_MARKS)]
    if marks:
        raise RunFailed(f"{what}: sanitizer report: {marks[0]}")
    if code != 0:
        tail = "\n".join(stderr.splitlines()[-5:])
        raise RunFailed(f"{what}: exit code {code}\n{tail}")
    log = Path(data_dir) / "log.txt"
    errors = [line for line in log.read_text(errors="replace").splitlines() if line.startswith("[error]")
              and not (allowed_error and allowed_error in line)] if log.exists() else ["log.txt is missing"]
    if errors:
        raise RunFailed(f"{what}: error line in {log}: {errors[0][:300]}")
    check_save_record(data_dir)


def fresh_start_reaches_home(game, work, data_dir, size, seed):
    script = Path(work) / f"{Path(data_dir).name}-fresh-start.jsonl"
    write_script(script, to_home() + [{"quit": True}])
    code, stderr = play(game, script, data_dir, size, seed, limit=300)
    check_run(code, stderr, data_dir, "the fresh start after the run")


# ---------------------------------------------------------------- tables

def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("children", []))


def dump_objects(path):
    dump = json.loads(Path(path).read_text())
    for scene in dump["scenes"]:
        yield from walk(scene["objects"])


def find_tables(game, work, size=(1920, 1080)):
    """The home tables in draw order, each with the mode it started on a first tap (its name as
    reported to analytics; a table may start one of several) and a target for its back button."""
    data = fresh_data_dir(work, "tables")
    script, dump = Path(work) / "tables.jsonl", Path(work) / "home.json"
    write_script(script, to_home() + [{"dump": str(dump)}, {"quit": True}])
    code, stderr = play(game, script, data, size, 1, limit=300)
    check_run(code, stderr, data, "the look at the home room")
    count = sum(1 for o in dump_objects(dump) if o["activeInHierarchy"]
                and any(c["type"] == "ModeItem" for c in o["components"]))
    tables = []
    for index in range(count):
        data = fresh_data_dir(work, f"table{index}")
        dump = Path(work) / f"mode{index}.json"
        write_script(script, to_home() + start_table(index) + [{"dump": str(dump)}, {"quit": True}])
        code, stderr = play(game, script, data, size, 1, limit=300)
        check_run(code, stderr, data, f"the look at table {index}")
        tables.append({"index": index, "mode": started_mode(data), "back": back_button(dump)})
    return tables


def started_mode(data_dir):
    path = Path(data_dir) / "analytics.jsonl"
    for line in path.read_text().splitlines() if path.exists() else []:
        name = json.loads(line).get("name", "")
        if name.startswith("Bat_dau_choi_"):
            return name[len("Bat_dau_choi_"):].rstrip("_")
    return "?"


def modes_played(data_dir):
    """How often each mode was started and finished in a run, from its analytics file."""
    started, finished = {}, {}
    path = Path(data_dir) / "analytics.jsonl"
    for line in path.read_text().splitlines() if path.exists() else []:
        name = json.loads(line).get("name", "")
        for prefix, counts in (("Bat_dau_choi_", started), ("Hoan_Thanh_Mode_", finished)):
            if name.startswith(prefix):
                mode = name[len(prefix):].rstrip("_")
                counts[mode] = counts.get(mode, 0) + 1
    return ", ".join(f"{m} {n}/{finished.get(m, 0)}" for m, n in sorted(started.items())) or "no mode"


def back_button(dump):
    """The back button of the running mode: the component under the canvas with a backBtn field
    that is not one of the home's panels."""
    for o in dump_objects(dump):
        if not o["activeInHierarchy"] or o["path"].startswith("Canvas/HomePanel"):
            continue
        for c in o["components"]:
            if c.get("fields", {}).get("backBtn"):
                return {"component": c["type"], "field": "backBtn"}
    return None


# ---------------------------------------------------------------- commands

def parse_size(text):
    w, h = text.lower().split("x")
    return int(w), int(h)


def one_run(game, work, table, seed, actions, size, back=None):
    """One monkey run and its checks; returns the seconds it took and the modes it started and
    finished ("SockMode 3/1, ..."). Raises RunFailed."""
    name = f"{'home' if table is None else 'table' + str(table)}-seed{seed}-{size[0]}x{size[1]}"
    data = fresh_data_dir(work, name)
    rng = random.Random(f"{seed}/{table}/{size}")
    canvas_width = 1080 * size[0] / size[1]
    lines = to_home() + (start_table(table) if table is not None else [])
    lines += random_lines(rng, actions, canvas_width, table, back) + [{"quit": True}]
    script = Path(work) / f"{name}.jsonl"
    write_script(script, lines)
    began = time.monotonic()
    code, stderr = play(game, script, data, size, seed, limit=max(600, actions))
    check_run(code, stderr, data, f"{name} (script {script}, data {data})")
    played = modes_played(data)
    fresh_start_reaches_home(game, work, data, size, seed)
    return time.monotonic() - began, played


def run_many(game, work, tables, seeds, actions, sizes, jobs):
    """Every table (and the home room itself, table None) with every seed; the seeds take the
    sizes in turn. `jobs` runs play at once."""
    from concurrent.futures import ThreadPoolExecutor

    runs = [(t, seed, sizes[i % len(sizes)]) for t in tables for i, seed in enumerate(seeds)]
    began = time.monotonic()

    def go(run):
        t, seed, size = run
        label = f"table {t['index']} ({t['mode']}) seed {seed} {size[0]}x{size[1]}"
        try:
            took, played = one_run(game, work, t["index"], seed, actions, size, t["back"])
            print(f"ok    {label}: {actions} actions in {took:.0f} s; started/finished: {played}", flush=True)
            return None
        except RunFailed as e:
            print(f"FAIL  {label}: {e}", flush=True)
            return str(e)

    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        failures = [f for f in pool.map(go, runs) if f]
    print(f"{len(runs)} runs, {len(failures)} failed; {time.monotonic() - began:.0f} s in all", flush=True)
    return not failures


def kill_test(game, work, times, seed, real_time=False):
    """Kills the game at random moments around its saves (the first-run save, the save after an
    unreadable record is set aside, the save at quit) and checks that prefs.json is then the old
    or the new complete file and that the next start is clean. Held to real time, the saves go
    through the store's writer thread; a --fast run writes them in place."""
    rng = random.Random(seed)
    size = (1920, 1080)
    script = Path(work) / "kill.jsonl"
    write_script(script, to_home() + [{"wait": 1}, {"quit": True}])
    unreadable = json.dumps({"Data": "{broken", "show_ads_count": 3})
    failures = []
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    cmd = [game, "--headless"] + ([] if real_time else ["--fast"]) + ["--script", str(script), "--data-dir"]
    # When the first save lands and when the run ends (the save at quit): a third of the kills
    # fall around each, a third anywhere.
    data = fresh_data_dir(work, "kill-measure")
    began = time.monotonic()
    proc = subprocess.Popen(cmd + [str(data)], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    saved = None
    while proc.poll() is None:
        if saved is None and (data / "prefs.json").exists():
            saved = time.monotonic() - began
        time.sleep(0.002)
    whole = time.monotonic() - began
    if proc.returncode != 0 or saved is None:
        raise RunFailed(f"the measured run of the kill test: exit code {proc.returncode}, saved at {saved}")
    print(f"kill test: the first save lands at {saved:.2f} s, the run ends at {whole:.2f} s", flush=True)
    for n in range(times):
        data = fresh_data_dir(work, "kill")
        old = None
        if n % 2:
            old = unreadable
            (data / "prefs.json").write_text(old)
        around = [rng.uniform(0, whole), rng.gauss(saved, 0.03), rng.gauss(whole, 0.03)][n % 3]
        moment = max(0.0, around)
        proc = subprocess.Popen(cmd + [str(data)], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(moment)
        proc.send_signal(signal.SIGKILL)
        proc.wait()
        label = f"kill {n + 1} at {moment:.2f} s ({'unreadable record' if old else 'first run'})"
        try:
            prefs = data / "prefs.json"
            kept_old = prefs.exists() and prefs.read_text() == old
            outcome = "old file" if kept_old else "new file" if prefs.exists() else "no file yet"
            label += f": {outcome}" + (", a temporary file left" if (data / "prefs.json.tmp").exists() else "")
            if prefs.exists() and not kept_old:
                check_save_record(data)  # the new file, whole
            elif old is not None and not kept_old:
                raise RunFailed("prefs.json is gone")
            for log in (data / "log.txt", data / "log.1.txt"):
                log.unlink(missing_ok=True)
            code, stderr = play(game, script, data, size, seed, limit=300)
            # The old file still holds the unreadable record, whose setting aside is an error line.
            allowed = "record cannot be read" if kept_old else None
            check_run(code, stderr, data, "the next start", allowed)
            print(f"ok    {label}", flush=True)
        except RunFailed as e:
            failures.append(str(e))
            print(f"FAIL  {label}: {e}", flush=True)
    print(f"kill test: {len(failures)} of {times} failed", flush=True)
    return not failures


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("command", choices=["tables", "run", "modes", "kill"])
    ap.add_argument("--game", required=True, help="the pomko executable")
    ap.add_argument("--work", help="folder for scripts and data folders (default: a new temporary one)")
    ap.add_argument("--table", default="home", help="run: a home table's index, or home")
    ap.add_argument("--tables", help="modes: table indices and/or home, comma-separated (default: all)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--seeds", default="1,2", help="modes: seeds, comma-separated")
    ap.add_argument("--actions", type=int, default=2000)
    ap.add_argument("--size", default="1920x1080", help="run: the screen size")
    ap.add_argument("--sizes", default="1920x1080,1440x1080", help="modes: screen sizes")
    ap.add_argument("--times", type=int, default=40, help="kill: how many kills")
    ap.add_argument("--real-time", action="store_true", help="kill: hold the runs to real time, so saves go through the writer thread")
    ap.add_argument("--jobs", type=int, default=1, help="modes: runs played at once")
    args = ap.parse_args()
    game = str(Path(args.game).resolve())
    work = Path(args.work or tempfile.mkdtemp(prefix="pomko-monkey-"))
    work.mkdir(parents=True, exist_ok=True)
    print(f"monkey: {args.command}, work folder {work}", flush=True)
    try:
        if args.command == "tables":
            for t in find_tables(game, work):
                print(f"table {t['index']}: {t['mode']}, back button {t['back']}")
            return 0
        if args.command == "run":
            table = None if args.table == "home" else int(args.table)
            back = None
            if table is not None:
                back = next((t["back"] for t in find_tables(game, work) if t["index"] == table), None)
            took, played = one_run(game, work, table, args.seed, args.actions, parse_size(args.size), back)
            print(f"ok: {args.actions} actions in {took:.0f} s; started/finished: {played}")
            return 0
        if args.command == "modes":
            tables = find_tables(game, work)
            if args.tables:
                wanted = {int(i) for i in args.tables.split(",") if i != "home"}
                tables = [t for t in tables if t["index"] in wanted]
            if not args.tables or "home" in args.tables.split(","):
                tables.append({"index": None, "mode": "home room", "back": None})
            seeds = [int(s) for s in args.seeds.split(",")]
            sizes = [parse_size(s) for s in args.sizes.split(",")]
            return 0 if run_many(game, work, tables, seeds, args.actions, sizes, args.jobs) else 1
        return 0 if kill_test(game, work, args.times, args.seed, args.real_time) else 1
    except RunFailed as e:
        print(f"FAIL: {e}", flush=True)
        return 1


if __name__ == "__main__":
    sys.exit(main())
