"""`make bench`, its second part: tollix-report on twenty directories of full-size logs against awk.

Ten directories of full-size generated logs (32,766 records each, 150 forums, seeds 1 to 10) and a
copy of each, so that half of the 655,320 records are counted once: the whole
`tollix-report -C DIR... -f csv months` against bench/sources_months.awk, which does the same sums
and drops the same copies, both pinned with `taskset -c K` to one processor and taking turns run
by run, each run's turns in an order shuffled afresh (bench/timing.py). Each run's wall time and
processor time (user + system, from wait4) are taken; the program should be at least 5 times
faster than awk (mawk) in both. Both must write the same CSV and the same notes on standard
error. The peak resident memory of the program, by GNU time, should stay under 40 MB. Every figure
is printed as min / median / max next to its target; a missed target is reported, not failed, and
only differing outputs or a broken build make the script fail.
"""

import argparse
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from peak_memory import gnu_time, peak_of_command
from side_by_side import (AWK_LIBRARIES, Figures, find_awk, measured_peaks, pinned_processor, print_turns, run,
                          show_time, spread, time_by_turns)

ROOT = Path(__file__).resolve().parent.parent
BENCH = ROOT / "bench"
RECORDS, FORUMS, YEAR, ORIGINALS = 32766, 150, 1994, 10
LOG_NAMES = [f"AUTOSIG.{m}" for m in "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC".split()]
RATIO_TARGET = 5.0              # awk's time over the program's, at least
MEMORY_TARGET = 40_000_000      # bytes, decimal: the program's peak resident memory, under


def build(build_dir, jobs):
    run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DTOLLIX_BENCH=ON",
         "-DTOLLIX_TESTS=OFF"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "tollix-report", "tollix-make-logs"])


def make_directories(make_logs, scratch):
    """The originals, then their copies, in the order the program and awk read them."""
    originals = [f"logs{n:02d}" for n in range(1, ORIGINALS + 1)]
    for seed, name in enumerate(originals, start=1):
        run([make_logs, "--records", RECORDS, "--forums", FORUMS, "--seed", seed, "--year", YEAR,
             "--dir", os.path.join(scratch, name)], stdout=subprocess.DEVNULL)
    copies = [f"copy{n:02d}" for n in range(1, ORIGINALS + 1)]
    for original, copy in zip(originals, copies):
        os.mkdir(os.path.join(scratch, copy))
        for log in LOG_NAMES:
            source = Path(scratch, original, log)
            if source.exists():
                Path(scratch, copy, log).write_bytes(source.read_bytes())
    return originals + copies


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build-bench"), help="Release build tree (default build-bench)")
    parser.add_argument("--runs", type=int, default=11, help="timed runs of each program (11)")
    parser.add_argument("--cpu", type=int, help="the processor to pin the timed runs to (default: the last one)")
    parser.add_argument("--skip-build", action="store_true", help="use the build tree as it is")
    args = parser.parse_args()

    build_dir = Path(args.build).resolve()
    if not args.skip_build:
        build(build_dir, int(os.environ.get("JOBS") or os.cpu_count() or 2))
    report = str(build_dir / "tollix-report")
    awk, awk_name, awk_note = find_awk()
    if awk_note:
        print(awk_note, flush=True)
    processor = args.cpu if args.cpu is not None else pinned_processor()
    env = dict(os.environ, LC_ALL="C")
    with tempfile.TemporaryDirectory(prefix="tollix-sources-") as scratch:
        directories = make_directories(build_dir / "tools" / "tollix-make-logs", scratch)
        logs = [f"{d}/{log}" for d in directories for log in LOG_NAMES if Path(scratch, d, log).exists()]
        programs = {
            "tollix-report": [report] + [word for d in directories for word in ("-C", d)] + ["-f", "csv", "months"],
            "sources_months.awk": [awk] + [word for library in AWK_LIBRARIES["sources_months.awk"]
                                           for word in ("-f", str(BENCH / library))]
                                  + ["-f", str(BENCH / "sources_months.awk")] + logs,
        }
        outputs = {name: subprocess.run(argv, cwd=scratch, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        check=True) for name, argv in programs.items()}
        agree = len({(done.stdout, done.stderr) for done in outputs.values()}) == 1
        if not agree:
            for name, done in outputs.items():
                print(f"{name}:\n{done.stdout.decode()}{done.stderr.decode()}")
        print(f"Timing {', '.join(programs)} by turns on processor {processor} (taskset -c {processor}), "
              f"{args.runs} runs each", flush=True)
        times = time_by_turns({name: (argv, scratch) for name, argv in programs.items()}, args.runs, processor)
        measured = [peak_of_command(gnu_time(), programs["tollix-report"], scratch) for _ in range(5)]

    figures = Figures()
    ours, theirs = times["tollix-report"], times["sources_months.awk"]
    for measure, what in (("wall", "wall time"), ("cpu", "processor time")):
        figures.row(f"tollix-report, {what}", spread(ours[measure], show_time))
        figures.row(f"sources_months.awk, {what}", spread(theirs[measure], show_time))
        figures.ratio(f"sources_months.awk / tollix-report, {what}", theirs[measure], ours[measure], RATIO_TARGET,
                      at_least=True)
    figures.peak("tollix-report", *measured_peaks(measured), MEMORY_TARGET)
    figures.row("CSV and notes of both", "identical" if agree else "DIFFERENT", "identical", agree)

    print(f"\n{len(directories)} directories of full-size logs ({RECORDS} records, {FORUMS} forums each; "
          f"{ORIGINALS} of them copies of the others): {RECORDS * len(directories)} records read, "
          f"{RECORDS * ORIGINALS} in the report; awk is {awk_name} ({awk}).")
    if awk_note:
        print(awk_note + ".")
    print_turns(processor)
    figures.print()
    if not agree:
        return 1
    print(f"\nMissed: {', '.join(figures.missed)}." if figures.missed else "\nAll targets met.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
