#!/usr/bin/env python3
"""Judges the TimeLimits of the level data against the screen bot's plays (files written by
measure_screen.py, with seeds the tuning never saw): per sublevel the casual profile's wins of its
attempts and the mean share of the limit it needed (a loss counts as 1), per pass the wins, the
fast profile's largest share of a first-pass limit, and the table of the casual mean share per
monument and pass.  A play wins when it needed no more than the limit (the time needed does not
depend on the limit, see measure_screen.py).

Goals: casual wins >= 95 % of the pass-0 attempts of every sublevel, >= 85 % on pass 1, >= 70 % on
pass 2; the fast profile needs at most 60 % of a first-pass limit; the mean share grows from the
first monument to the last and from pass to pass.

Usage: judge_levels.py CASUAL_FILE [FAST_FILE] [repository root]
Exit status 0 when every goal is met, 1 otherwise.
"""
import os
import re
import sys

from measure_screen import load

HERE = os.path.dirname(os.path.abspath(__file__))
GOAL = (0.95, 0.85, 0.70)
FAST_GOAL = 0.60


def limits(root):
    """{(monument, pass, sublevel): TimeLimit} of the generated level data."""
    out = {}
    for m in range(1, 8):
        text = open(os.path.join(root, "data", "cfg", "levels", "%02d.xml" % m), encoding="ascii").read()
        for p, body in enumerate(re.findall(r"<Pass>(.*?)</Pass>", text, re.S)):
            for s, limit in enumerate(re.findall(r'<SubLevel TimeLimit="(\d+)"', body), start=1):
                out[(m, p, s)] = int(limit)
    return out


def main():
    args = sys.argv[1:]
    if not args:
        raise SystemExit(__doc__)
    casual, _, casual_seeds = load(args[0])
    fast, fast_seeds = ({}, None)
    if len(args) > 1 and args[1].endswith(".py"):
        fast, _, fast_seeds = load(args[1])
    root = args[2] if len(args) > 2 else (args[1] if len(args) > 1 and not args[1].endswith(".py")
                                           else os.path.join(HERE, "..", ".."))
    limit = limits(root)
    ok = True
    share = {}
    wins = {}
    print("Casual profile, seeds %s: per sublevel wins/attempts, mean share of the limit (a loss counts 1)"
          % casual_seeds)
    print("%-8s %6s %7s %6s %6s" % ("sublevel", "limit", "won", "mean", "goal"))
    for key in sorted(casual):
        m, p, s = key
        plays = list(casual[key].values())
        won = [t for t in plays if t is not None and t <= limit[key]]
        mean = sum(t / limit[key] if (t is not None and t <= limit[key]) else 1.0 for t in plays) / len(plays)
        met = len(won) >= GOAL[p] * len(plays) - 1e-9
        ok = ok and met
        print("%d.%d.%d    %6d %3d/%-3d %6.3f %6s" % (m, p, s, limit[key], len(won), len(plays), mean,
                                                    "ok" if met else "MISSED"))
        share.setdefault((m, p), []).append(mean)
        w = wins.setdefault(p, [0, 0])
        w[0] += len(won)
        w[1] += len(plays)
    print()
    for p in sorted(wins):
        print("pass %d: %d/%d attempts won (%.1f %%)" % (p, wins[p][0], wins[p][1], 100.0 * wins[p][0] / wins[p][1]))
    if fast:
        worst = max(((t / limit[k], k) for k in fast if k[1] == 0 for t in fast[k].values() if t is not None),
                    default=(0, None))
        lost = sum(1 for k in fast if k[1] == 0 for t in fast[k].values() if t is None or t > limit[k])
        print("fast profile, seeds %s: largest share of a first-pass limit %.3f (%s), lost %d"
              % (fast_seeds, worst[0], "%d.%d.%d" % worst[1] if worst[1] else "-", lost))
        ok = ok and worst[0] <= FAST_GOAL and lost == 0
    print()
    print("Mean share of the TimeLimit the casual profile needs (seeds %s):" % casual_seeds)
    print("%-9s %7s %7s %7s" % ("monument", "pass 0", "pass 1", "pass 2"))
    table = {k: sum(v) / len(v) for k, v in share.items()}
    for m in range(1, 8):
        print("%-9d" % m + "".join(" %7.3f" % table[(m, p)] if (m, p) in table else " %7s" % "-" for p in range(3)))
    for p in range(3):
        column = [table[(m, p)] for m in range(1, 8) if (m, p) in table]
        if len(column) == 7:
            rising = column[-1] > column[0]
            steady = all(b >= a for a, b in zip(column, column[1:]))
            print("pass %d: first %.3f -> last %.3f (%s%s)" % (p, column[0], column[-1], "rises" if rising else "DOES NOT RISE",
                                                          ", every monument above the one before" if steady else ""))
            ok = ok and rising
    for m in range(1, 8):
        row = [table[(m, p)] for p in range(3) if (m, p) in table]
        if len(row) == 3 and not (row[0] < row[1] < row[2]):
            print("monument %d: the share does not grow from pass to pass" % m)
            ok = False
    print("all goals met" if ok else "SOME GOALS MISSED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
