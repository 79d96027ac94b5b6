"""`make bench`, its third part: the whole `tollix-report plans FILE` against the whole `tollix-report forums`.

One directory of full-size generated logs (32,766 records over a year, 150 forums, seed 1) and a
plans file of twenty plans of every kind the file allows (cycles from several days of the month,
included hours from none to more than a month's use, increments, minimums, free forums, rates
that change in the middle of the year, some by baud): `tollix-report plans plans.toml` and
`tollix-report forums`, each the whole process as a user runs it, both pinned with `taskset -c K`
to one processor and taking turns run by run, each run's turns in an order shuffled afresh
(bench/timing.py). Each run's wall time and processor time (user + system, from wait4) are taken;
plans should take at most 3 times the time of forums in both. The TOLLIX.CNF line of plans must
be the forums total to the cent. The peak resident memory of both, by GNU time, is shown beside
them. Every figure is printed as min / median / max next to its target; a missed target is
reported, not failed, and only a TOLLIX.CNF line that differs from the total or a broken build
make the script fail.
"""

import argparse
import csv
import io
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from peak_memory import gnu_time, peak_of_command
from side_by_side import (Figures, measured_peaks, pinned_processor, print_turns, run, show_time, spread,
                          time_by_turns)

ROOT = Path(__file__).resolve().parent.parent
RECORDS, FORUMS, SEED, YEAR, PLANS = 32766, 150, 1, 1994, 20
RATIO_TARGET = 3.0  # plans' time over forums', at most


def build(build_dir, jobs):
    run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DTOLLIX_BENCH=ON",
         "-DTOLLIX_TESTS=OFF"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "tollix-report", "tollix-make-logs"])


def twenty_plans():
    """The plans of bench/plans_bench.cpp's engine benchmark, written the same way."""
    hours, increments, minimums = ["0", "5", "20", "60", "1000"], ["0.1", "1", "0.5", "6"], ["0", "1", "3"]
    text = []
    for i in range(PLANS):
        text.append(f'[[plan]]\nname = "Plan {i}"\nmonthly_fee = {i * 2}.95\n')
        text.append(f"included_hours = {hours[i % 5]}\ncycle_day = {1 + i * 3 % 28}\n")
        text.append(f"increment_minutes = {increments[i % 4]}\nminimum_minutes = {minimums[i % 3]}\n")
        if i % 3 == 0:
            text.append('free_forums = ["alpha", "beta"]\n')
        text.append(f'rates = [\n  {{ baud = "other", dollars_an_hour = {6 + i % 7}.5 }},\n')
        text.append("  { baud = 2400, dollars_an_hour = 4.25 },\n  { baud = 9600, dollars_an_hour = 8 },\n")
        if i % 2 == 0:
            text.append('  { baud = "other", dollars_an_hour = 5.5, from = 1994-07-01 },\n')
            text.append(f"  {{ baud = 2400, dollars_an_hour = 3.75, from = 1994-0{1 + i % 9}-15 }},\n")
        text.append("]\n\n")
    return "".join(text)


def last_field(out, name):
    rows = list(csv.reader(io.StringIO(out.decode(), newline="")))
    return next(row[-1] if name == "Total" else row[4] for row in rows if row and row[0] == name)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build-bench"), help="Release build tree (default build-bench)")
    parser.add_argument("--runs", type=int, default=301, help="timed runs of each command (301)")
    parser.add_argument("--cpu", type=int, help="the processor to pin the timed runs to (default: the last one)")
    parser.add_argument("--skip-build", action="store_true", help="use the build tree as it is")
    args = parser.parse_args()

    build_dir = Path(args.build).resolve()
    if not args.skip_build:
        build(build_dir, int(os.environ.get("JOBS") or os.cpu_count() or 2))
    report = str(build_dir / "tollix-report")
    processor = args.cpu if args.cpu is not None else pinned_processor()
    env = dict(os.environ, LC_ALL="C")
    with tempfile.TemporaryDirectory(prefix="tollix-plans-") as scratch:
        run([build_dir / "tools" / "tollix-make-logs", "--records", RECORDS, "--forums", FORUMS, "--seed", SEED,
             "--year", YEAR, "--dir", scratch], stdout=subprocess.DEVNULL)
        Path(scratch, "plans.toml").write_text(twenty_plans())
        programs = {"plans": [report, "plans", "plans.toml"], "forums": [report, "forums"]}
        for argv in programs.values():
            subprocess.run(argv, cwd=scratch, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        lines = subprocess.run([report, "-f", "csv", "plans", "plans.toml"], cwd=scratch, env=env,
                               stdout=subprocess.PIPE, check=True).stdout
        total = subprocess.run([report, "-f", "csv", "forums"], cwd=scratch, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, check=True).stdout
        agree = last_field(lines, "TOLLIX.CNF") == last_field(total, "Total")
        plan_lines = len(lines.decode().splitlines()) - 1
        print(f"Timing tollix-report plans plans.toml and tollix-report forums by turns on processor {processor} "
              f"(taskset -c {processor}), {args.runs} runs each", flush=True)
        times = time_by_turns({name: (argv, scratch) for name, argv in programs.items()}, args.runs, processor)
        peaks = {name: [peak_of_command(gnu_time(), argv, scratch) for _ in range(5)] for name, argv in programs.items()}

    figures = Figures()
    plans, forums = times["plans"], times["forums"]
    for measure, what in (("cpu", "processor time"), ("wall", "wall time")):
        figures.row(f"tollix-report plans plans.toml, {what}", spread(plans[measure], show_time))
        figures.row(f"tollix-report forums, {what}", spread(forums[measure], show_time))
        figures.ratio(f"plans / forums, {what}", plans[measure], forums[measure], RATIO_TARGET)
    for name, measured in peaks.items():
        figures.peak(f"tollix-report {name}", *measured_peaks(measured))
    figures.row("TOLLIX.CNF line and forums total", "equal" if agree else "DIFFERENT", "equal", agree)

    print(f"\nOne directory of full-size logs ({RECORDS} records over {YEAR}, {FORUMS} forums, seed {SEED}); "
          f"{PLANS} plans and TOLLIX.CNF, {plan_lines} lines.")
    print_turns(processor)
    figures.print()
    if not agree:
        return 1
    print(f"\nMissed: {', '.join(figures.missed)}." if figures.missed else "\nAll targets met.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
