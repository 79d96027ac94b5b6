#!/usr/bin/env python3
"""Whole processes timed by turns, for bench/side_by_side.py, which runs this script under
`taskset -c K` so that every process it starts runs on that one processor (and once more without,
to see what a run spends on other processors).

Reads from standard input a JSON list of commands, each {"key": ..., "argv": [...], "cwd": ...},
and the number of runs as the first argument. Every command is run once to warm the page cache,
then all of them in turn, run after run, each run's turns in an order shuffled afresh (a fixed
seed): what ran just before a process changes its time, by a tenth of a millisecond and more for
the program after an awk run, so no command keeps one place. Each run is started with posix_spawn (output to
/dev/null) and waited for with wait4, which gives its wall time and its processor time (user
plus system, of the child alone). Writes {key: {"wall": [...], "cpu": [...]}} in seconds as JSON.
"""

import json
import os
import random
import sys
import time


def timed(argv, cwd, env):
    null = os.open(os.devnull, os.O_RDWR)
    actions = [(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
    here = os.getcwd()
    os.chdir(cwd)
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        wall = time.perf_counter() - start
    finally:
        os.chdir(here)
        os.close(null)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} ended with status {os.waitstatus_to_exitcode(status)} in {cwd}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    runs = int(sys.argv[1])
    commands = json.load(sys.stdin)
    env = dict(os.environ, LC_ALL="C")
    for command in commands:  # the first run of the program makes TOLLIX.CNF; all warm the page cache
        timed(command["argv"], command["cwd"], env)
    times = {command["key"]: {"wall": [], "cpu": []} for command in commands}
    order = random.Random(1994)
    for _ in range(runs):
        turns = list(commands)
        order.shuffle(turns)
        for command in turns:
            wall, cpu = timed(command["argv"], command["cwd"], env)
            times[command["key"]]["wall"].append(wall)
            times[command["key"]]["cpu"].append(cpu)
    json.dump(times, sys.stdout)


if __name__ == "__main__":
    main()
