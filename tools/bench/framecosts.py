#!/usr/bin/env python3
"""Each game-screen frame's cost with the machine's noise taken out.

Reads the files that VANTERO_BENCH_GAMESCREEN_FRAMECOSTS wrote, one per bench run of one layout (the
frames are the same in every run: the game is seeded), and prints per case the worst frame of each
run, and the worst frame once every frame's cost is taken as its median over the runs. A frame that one
run found slow because the machine was busy elsewhere does not count; a frame slow in most runs does.
    python3 tools/bench/framecosts.py run1.txt run2.txt run3.txt ...
"""
import statistics
import sys
from collections import defaultdict


def main(paths):
    if len(paths) < 3:
        sys.exit("framecosts: give the files of at least three runs")
    costs = defaultdict(lambda: defaultdict(list))  # case -> frame -> costs over the runs
    worst = defaultdict(list)  # case -> the worst frame of each run
    for path in paths:
        run = defaultdict(float)
        with open(path) as lines:
            for line in lines:
                case, frame, cost = line.split()
                costs[case][int(frame)].append(float(cost))
                run[case] = max(run[case], float(cost))
        for case, cost in run.items():
            worst[case].append(cost)
    for case in sorted(costs):
        frames = costs[case]
        medians = {frame: statistics.median(c) for frame, c in frames.items() if len(c) == len(paths)}
        frame, cost = max(medians.items(), key=lambda item: item[1])
        print(f"{case}: runs {len(paths)}, frames {len(medians)}")
        print(f"  worst frame of each run: " + ", ".join(f"{c:.0f}" for c in sorted(worst[case])) + " µs")
        print(f"  worst frame by its median over the runs: frame {frame}, {cost:.0f} µs "
              f"(its runs: {', '.join(f'{c:.0f}' for c in sorted(frames[frame]))})")
        over = sum(1 for c in medians.values() if c > 1000)
        print(f"  frames whose median is over 1 ms: {over}")


if __name__ == "__main__":
    main(sys.argv[1:])
