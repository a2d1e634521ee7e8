#!/usr/bin/env python3
"""Plays every player model over a range of levels and prints the balance table.

Each level is played from the home screen of a profile that has come to it (as a replay
starts), once per seed and model, replaying it after a game over until it is cleared or the
tries are used up. The runs go on in parallel, a few processes at a time.

    tools/balance.sh [--from 1] [--to 20] [--seeds 10] [--jobs 4] [--models perfect,good,casual]

Per level and model the table shows the share of seeds that cleared the level on the first
try and within the tries, and per seed the deaths, continues and time-outs; for a level with
a time limit the largest share of the limit a first try used (a time-out counts as 100%);
and the share of shots that hit a head. The goals' checks follow the table.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODELS = ("perfect", "good", "casual")
MOST_JOBS = 4  # the machine is shared: never more processes at once than this


def play(binary, model, level, seed, tries):
    """One model's tries at one level on one seed: the run's JSON summary."""
    data = tempfile.mkdtemp(prefix="tarvolo-balance-")
    try:
        command = [binary, "--headless", "--autoplay", "--player", model, "--start-level", str(level),
                   "--tries", str(tries), "--seed", str(seed), "--data-dir", data]
        done = subprocess.run(command, capture_output=True, text=True, check=False)
        if done.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (" ".join(command), done.returncode, done.stderr[-500:]))
        return json.loads(done.stdout.strip().splitlines()[-1])
    finally:
        shutil.rmtree(data, ignore_errors=True)


class Cell:
    """What one model did at one level, over the seeds."""

    def __init__(self):
        self.runs = []

    def add(self, summary):
        self.runs.append(summary)

    def share(self, test):
        return sum(1 for run in self.runs if test(run)) / max(len(self.runs), 1)

    def first_try(self):
        return self.share(lambda run: run["levels_cleared"] > 0 and run["levels_lost"] == 0)

    def within_tries(self):
        return self.share(lambda run: run["levels_cleared"] > 0)

    def mean(self, key):
        return sum(run[key] for run in self.runs) / max(len(self.runs), 1)

    def limit_used(self):
        """The largest share of the time limit a first try used, or None without a limit."""
        firsts = [run["time_limit_used"][0] for run in self.runs if run["time_limit_used"]]
        return max(firsts) if firsts else None

    def head_share(self):
        shots = sum(run["shots"] for run in self.runs)
        heads = sum(run["head_shots"] or 0 for run in self.runs)
        return heads / shots if shots else None


def percent(value):
    return "-" if value is None else "%d%%" % round(100 * value)


def table(levels, models, cells, tries):
    head = ["level"]
    for model in models:
        head += ["%s 1st" % model, "<=%d" % tries, "deaths", "cont.", "t/o", "limit", "heads"]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for level in levels:
        row = [str(level)]
        for model in models:
            cell = cells[model, level]
            row += [percent(cell.first_try()), percent(cell.within_tries()), "%.1f" % cell.mean("deaths"),
                    "%.1f" % cell.mean("continues"), "%.1f" % cell.mean("time_outs"), percent(cell.limit_used()),
                    percent(cell.head_share())]
        lines.append("| " + " | ".join(row) + " |")
    return "\n".join(lines)


def goal_checks(levels, models, cells):
    """The campaign's goals, each with whether this table meets it (for the levels it covers)."""
    def cover(first, last):
        return [level for level in levels if first <= level <= last]

    checks = []
    if "perfect" in models:
        failed = [level for level in cover(1, 300)
                  if cells["perfect", level].first_try() < 1 or (cells["perfect", level].limit_used() or 0) > 0.9]
        checks.append(("perfect clears every level on its first try, time limits with 10% to spare", failed))
    if "good" in models:
        failed = [level for level in cover(1, 100) if cells["good", level].within_tries() < 0.9]
        checks.append(("good clears every level up to 100 within three tries in 90% of seeds", failed))
        if 1 in levels:
            heads = cells["good", 1].head_share() or 0
            checks.append(("good hits the head with half its shots at level 1 (%s)" % percent(heads),
                           [] if heads >= 0.5 else [1]))
    if "casual" in models:
        failed = [level for level in cover(1, 5) if cells["casual", level].first_try() < 0.9]
        failed += [level for level in cover(6, 20) if cells["casual", level].within_tries() < 0.7]
        checks.append(("casual clears 1-5 first try in 90%, 6-20 within three tries in 70% of seeds", failed))
        early, late = cover(1, 19), [level for level in levels if level >= 50]
        if early and late:
            before = sum(cells["casual", level].first_try() for level in early) / len(early)
            after = sum(cells["casual", level].first_try() for level in late) / len(late)
            checks.append(("casual clears fewer levels from 50 on (%s first try) than before 20 (%s)"
                           % (percent(after), percent(before)), [] if after < before else late))
    lines = []
    for text, failed in checks:
        lines.append("- %s: %s" % (text, "met" if not failed else "NOT met at levels " + ", ".join(map(str, failed))))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--from", dest="first", type=int, default=1, help="first level (default 1)")
    parser.add_argument("--to", dest="last", type=int, default=20, help="last level (default 20)")
    parser.add_argument("--step", type=int, default=1, help="play every Nth level of the range")
    parser.add_argument("--seeds", type=int, default=10, help="seeds per level and model (default 10)")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--tries", type=int, default=3, help="tries per level (default 3)")
    parser.add_argument("--models", default=",".join(MODELS), help="comma-separated player models")
    parser.add_argument("--jobs", type=int, default=MOST_JOBS, help="processes at once (at most %d)" % MOST_JOBS)
    parser.add_argument("--binary", default=os.path.join(REPO, "build", "release", "tarvolo"))
    options = parser.parse_args()
    models = [model for model in options.models.split(",") if model]
    if not set(models) <= set(MODELS) or not models:
        parser.error("models are %s" % ", ".join(MODELS))
    if options.first < 1 or options.last < options.first or options.seeds < 1 or options.tries < 1 or options.step < 1:
        parser.error("the range, seeds, tries and step must be positive")
    if not os.access(options.binary, os.X_OK):
        parser.error("no game at %s: build the release preset first" % options.binary)
    jobs = max(1, min(options.jobs, MOST_JOBS))

    levels = list(range(options.first, options.last + 1, options.step))
    seeds = range(options.first_seed, options.first_seed + options.seeds)
    cells = {(model, level): Cell() for model in models for level in levels}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = {pool.submit(play, options.binary, model, level, seed, options.tries): (model, level)
                for level in levels for model in models for seed in seeds}
        for done in concurrent.futures.as_completed(runs):
            cells[runs[done]].add(done.result())
    print(table(levels, models, cells, options.tries))
    print()
    print(goal_checks(levels, models, cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())
