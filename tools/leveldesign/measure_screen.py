#!/usr/bin/env python3
"""Measures how long the bot needs for every sublevel on the real game screen and writes
screen_times.py, from which make_levels.py derives the TimeLimits.

The bot (tools/bot --screen --no-limit) plays each sublevel once per seed as the first attempt
of a fresh campaign game, with the TimeLimit raised so that it plays on until it wins; what it
needed is the time the bar ran down.  The time bar is read by the game screen alone (nothing in
play depends on how full it is), so the time needed does not depend on the TimeLimit, and a win
within any limit L is "needed <= L".  A loss because every worker went home is recorded as None,
a play not won within the raised limit as 9999.

Tune on some seeds, judge on others: judge_levels.py reads a file written with other seeds.

Usage: measure_screen.py BOT PROFILE SEEDS OUT [--pass P] [--level L] [--step S] [--data DIR]
   e.g. measure_screen.py build/tools/bot/bot casual 1-20 tools/leveldesign/screen_times.py
       measure_screen.py --log LOG ... PROFILE STEP OUT   the table of bot outputs saved in files
       measure_screen.py --merge IN ... OUT       one table of several files of the same profile
The bot's output also goes line by line to OUT.log, so a long run cut short keeps what it played.
Run it under nice on one core: a full run of 147 sublevels and 20 seeds takes hours.
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LINE = re.compile(r"^(\d)\.(\d)\.(\d)\s+(\d+)\s+(\S+)\s+([\d.]+)\s+(\d+)\s+")


def parse(text):
    """{(monument, pass, sublevel): {seed: needed seconds or None}} of a bot --screen --no-limit run."""
    out = {}
    for line in text.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        key = (int(m.group(1)), int(m.group(2)), int(m.group(3)))
        seed, verdict, bar = int(m.group(4)), m.group(5), float(m.group(6))
        if verdict == "gone":
            needed = None
        elif verdict == "NO" and bar >= 1499.0:
            needed = 9999.0
        else:
            needed = round(bar, 1)
        out.setdefault(key, {})[seed] = needed
    return out


def load(path):
    """The table of a file written by this script."""
    scope = {}
    with open(path, encoding="ascii") as f:
        exec(f.read(), scope)
    return scope["SCREEN_SECONDS"], scope.get("PROFILE"), scope.get("SEEDS")


def merge(tables):
    """One table of several: the seeds of every sublevel together, a later table winning a seed
    measured twice."""
    out = {}
    for table in tables:
        for key, row in table.items():
            out.setdefault(key, {}).update(row)
    return out


def seed_span(table):
    """The seeds of a table as text: "1-20", or "1-10,12" where some are missing."""
    seeds = sorted({s for row in table.values() for s in row})
    spans, start = [], None
    for i, s in enumerate(seeds):
        if start is None:
            start = s
        if i + 1 == len(seeds) or seeds[i + 1] != s + 1:
            spans.append("%d" % s if s == start else "%d-%d" % (start, s))
            start = None
    return ",".join(spans)


def write(path, table, profile, seeds, step):
    lines = ['"""Seconds of the time bar the screen bot needed per sublevel (profile %s, seeds %s, frame'
             % (profile, seeds),
             "step %s s), per seed; None: lost because every worker went home; 9999: not won." % step,
             'Written by measure_screen.py."""', "",
             "PROFILE = %r" % profile, "SEEDS = %r" % seeds, "",
             "# (monument, pass, sublevel): {seed: seconds}", "SCREEN_SECONDS = {"]
    for key in sorted(table):
        row = ", ".join("%d: %r" % (s, table[key][s]) for s in sorted(table[key]))
        lines.append("    %r: {%s}," % (key, row))
    lines.append("}")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    args = sys.argv[1:]
    if len(args) >= 3 and args[0] == "--merge":
        loaded = [load(a) for a in args[1:-1]]
        profiles = {p for _, p, _ in loaded}
        if len(profiles) != 1:
            raise SystemExit("measure_screen.py: the files hold different profiles %s" % sorted(profiles))
        with open(args[1], encoding="ascii") as f:
            step = re.search(r"step ([\d.]+) s", f.read()).group(1)
        table = merge(t for t, _, _ in loaded)
        write(args[-1], table, profiles.pop(), seed_span(table), step)
        print("measure_screen.py: wrote %s (%d sublevels)" % (args[-1], len(table)))
        return
    if len(args) >= 5 and args[0] == "--log":
        # --log LOG ... PROFILE STEP OUT
        logs, (profile, step, out) = args[1:-3], args[-3:]
        text = ""
        for log in logs:
            with open(log, encoding="ascii") as f:
                text += f.read()
        table = parse(text)
        write(out, table, profile, seed_span(table), step)
        print("measure_screen.py: wrote %s (%d sublevels)" % (out, len(table)))
        return
    if len(args) < 4:
        raise SystemExit(__doc__)
    bot, profile, seeds, out = args[:4]
    extra = args[4:]
    step = "0.02"
    if "--step" in extra:
        step = extra[extra.index("--step") + 1]
    cmd = [os.path.abspath(bot), "--screen", "--no-limit", "--profile", profile, "--seeds", seeds] + extra
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with open(out + ".log", "w", encoding="ascii") as log:
        run = subprocess.run(cmd, stdout=log, stderr=subprocess.PIPE, text=True, env=env)
    with open(out + ".log", encoding="ascii") as log:
        table = parse(log.read())
    if not table:
        raise SystemExit("measure_screen.py: the bot played nothing:\n" + run.stderr)
    write(out, table, profile, seeds, step)
    print("measure_screen.py: wrote %s (%d sublevels)" % (out, len(table)))


if __name__ == "__main__":
    main()
