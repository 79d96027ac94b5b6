#!/usr/bin/env python3
"""`make bench`: the Google Benchmark suite, then the whole program against two awk programs.

Builds a Release tree with the benchmarks and runs the suite on full-size generated logs
(32,766 records, 150 forums), once with each month's lines in time order and once shuffled
within each month. On the same two sets of logs it then times tollix-headless (load, the yearly
forum report, quit) against bench/forum_sums.awk (the simplest awk program that sums minutes and
cost per forum) and bench/forum_totals.awk (a faithful port of the program's rules), taking
turns run by run, checks that all three give the same totals, and measures the peak memory of
tollix-headless and of the real program in a terminal (tmux). Every figure is printed as
min / median / max next to its target. A missed target is reported, not failed; only differing
totals (a wrong answer) or a broken build make the script fail.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from peak_memory import gnu_time, peak_of_command, peak_in_terminal

ROOT = Path(__file__).resolve().parent.parent
BENCH = ROOT / "bench"
RECORDS, FORUMS, SEED, YEAR = 32766, 150, 1, 1994
LOG_NAMES = [f"AUTOSIG.{m}" for m in "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC".split()]
KINDS = ["time_order", "shuffled"]

# More than 99 forums bring the forum-limit notice during the load, which takes one key; then the
# yearly forum report, out of it, and QUIT.
YEAR_REPORT_THEN_QUIT = (["ENTER"] if FORUMS > 99 else []) + ["ENTER", "ESC", "ESC"]

MS, US = 1e-3, 1e-6
BENCH_TARGETS = [  # (benchmark, target in seconds, label); the others are shown without one
    ("BM_LoadUsage/time_order", 1.5 * MS, "< 1.5 ms"),
    ("BM_LoadUsage/shuffled", 1.5 * MS, "< 1.5 ms"),
    ("BM_BuildForumsByYear", 0.1 * MS, "< 0.1 ms"),
    ("BM_BuildForumsForMonth", 0.1 * MS, "< 0.1 ms"),
    ("BM_BuildForumsForDay", 0.1 * MS, "< 0.1 ms"),
    ("BM_BuildMonthsForYear", 0.1 * MS, "< 0.1 ms"),
]
# The faithful port is about three times slower than the simplest program, so its ratio's target
# is three times the other's.
RATIO_TARGETS = {"forum_sums.awk": 5.0, "forum_totals.awk": 15.0}
MEMORY_TARGET = 3_500_000  # bytes, counted in decimal to be on the strict side


def run(command, **kwargs):
    print("+ " + " ".join(str(c) for c in command), flush=True)
    return subprocess.run([str(c) for c in command], check=True, **kwargs)


def build(build_dir, jobs):
    run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DTOLLIX_BENCH=ON",
         "-DTOLLIX_TESTS=OFF"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "tollix_bench", "tollix-headless",
         "tollix-make-logs", "tollix"])


def run_suite(bench, repetitions):
    """Runs the suite (its own table goes to the terminal); each benchmark's repetitions in seconds."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        json_path = out.name
    try:
        run([bench, f"--benchmark_repetitions={repetitions}", "--benchmark_display_aggregates_only=true",
             f"--benchmark_out={json_path}", "--benchmark_out_format=json"])
        data = json.loads(Path(json_path).read_text())
    finally:
        os.unlink(json_path)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    times = {}
    for entry in data["benchmarks"]:
        if entry.get("run_type") == "iteration":
            times.setdefault(entry["run_name"], []).append(entry["real_time"] * scale[entry["time_unit"]])
    return times


def timed(command, cwd, env):
    """Wall time of one run, started as cheaply as Python can: posix_spawn, output to /dev/null."""
    null = os.open(os.devnull, os.O_RDWR)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
        here = os.getcwd()
        os.chdir(cwd)
        try:
            start = time.perf_counter()
            pid = os.posix_spawn(command[0], command, env, file_actions=actions)
            _, status = os.waitpid(pid, 0)
            elapsed = time.perf_counter() - start
        finally:
            os.chdir(here)
    finally:
        os.close(null)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(command)} ended with status {os.waitstatus_to_exitcode(status)} in {cwd}")
    return elapsed


def find_awk():
    """The awk to time: $AWK, else mawk, gawk or awk, whichever is found first; and its name."""
    awk = os.environ.get("AWK") or shutil.which("mawk") or shutil.which("gawk") or shutil.which("awk")
    if not awk:
        sys.exit("no awk found (set AWK=...)")
    awk = shutil.which(awk) or awk
    for flag in (["--version"], ["-W", "version"]):
        result = subprocess.run([awk] + flag, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=10)
        if result.returncode == 0 and result.stdout:
            return awk, result.stdout.decode(errors="replace").splitlines()[0].strip()
    return awk, os.path.basename(awk)


def forum_name(raw):
    """A forum name of the logs as the program holds it: "*" a blank, cut or padded to 8."""
    return raw.replace("*", " ")[:8].ljust(8)


def sums_agree(program_totals, sums_output):
    """The simplest program's sums against the yearly report: each forum line, CatchAll, Total."""
    sums = {}
    for line in sums_output.splitlines():
        name, minutes, cost = line.rsplit("|", 2)
        old = sums.get(forum_name(name), (0, 0))
        sums[forum_name(name)] = (old[0] + int(minutes), old[1] + int(cost))
    lines = [line.split("|") for line in program_totals.splitlines()]
    named = {fields[0]: (int(fields[5]), int(fields[6])) for fields in lines[1:-1]}
    rest = [v for name, v in sums.items() if name not in named]
    catch_all = (sum(v[0] for v in rest), sum(v[1] for v in rest))
    total = (sum(v[0] for v in sums.values()), sum(v[1] for v in sums.values()))
    return (all(sums.get(name) == value for name, value in named.items())
            and (int(lines[0][5]), int(lines[0][6])) == catch_all and (int(lines[-1][5]), int(lines[-1][6])) == total)


def spread(values, show):
    """min / median / max, all three in the unit that suits the median."""
    middle = statistics.median(values)
    return " / ".join(show(v, middle) for v in (min(values), middle, max(values)))


def show_time(seconds, scale):
    return f"{seconds / MS:.2f} ms" if scale >= 0.1 * MS else f"{seconds / US:.1f} us"


def show_megabytes(size, _):
    return f"{size / 1e6:.2f} MB"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build-bench"), help="Release build tree (default build-bench)")
    parser.add_argument("--runs", type=int, default=21, help="timed runs of each whole program on each log set (21)")
    parser.add_argument("--repetitions", type=int, default=7, help="repetitions of each benchmark (default 7)")
    parser.add_argument("--skip-build", action="store_true", help="use the build tree as it is")
    parser.add_argument("--skip-suite", action="store_true", help="only the whole programs")
    args = parser.parse_args()

    build_dir = Path(args.build).resolve()
    if not args.skip_build:
        build(build_dir, os.cpu_count() or 2)
    headless = str(build_dir / "tools" / "tollix-headless")
    suite = {} if args.skip_suite else run_suite(build_dir / "bench" / "tollix_bench", args.repetitions)

    awk, awk_name = find_awk()
    env = dict(os.environ, LC_ALL="C")
    commands = {"tollix-headless": [headless] + YEAR_REPORT_THEN_QUIT}
    for program in RATIO_TARGETS:
        commands[program] = [awk, "-f", str(BENCH / program)] + LOG_NAMES
    times = {(kind, name): [] for kind in KINDS for name in commands}
    agree = {}
    peaks = {}
    with tempfile.TemporaryDirectory(prefix="tollix-side-by-side-") as scratch:
        logs = {}
        for kind in KINDS:
            logs[kind] = os.path.join(scratch, kind)
            run([build_dir / "tools" / "tollix-make-logs", "--records", RECORDS, "--forums", FORUMS, "--seed", SEED,
                 "--year", YEAR, "--dir", logs[kind]] + (["--shuffled"] if kind == "shuffled" else []))
            for command in commands.values():  # the first run makes TOLLIX.CNF; all warm the page cache
                timed(command, logs[kind], env)
        print(f"Timing {', '.join(commands)} by turns, {args.runs} runs each on each log set", flush=True)
        for _ in range(args.runs):
            for kind in KINDS:
                for name, command in commands.items():
                    times[(kind, name)].append(timed(command, logs[kind], env))
        for kind in KINDS:
            output = {name: subprocess.run(command[:1] + (["--totals"] if name == "tollix-headless" else []) + command[1:],
                                           cwd=logs[kind], env=env, stdout=subprocess.PIPE, check=True).stdout.decode()
                      for name, command in commands.items()}
            agree[kind] = (output["forum_totals.awk"] == output["tollix-headless"]
                           and sums_agree(output["tollix-headless"], output["forum_sums.awk"]))
            if not agree[kind]:
                print(f"\nThe totals differ on the {kind} logs:\n" + "\n".join(f"{n}:\n{o}" for n, o in output.items()))
        time_tool = gnu_time()
        for name, measure, runs in (
                ("tollix-headless", lambda: peak_of_command(time_tool, commands["tollix-headless"], logs["time_order"]), 5),
                ("tollix in a terminal", lambda: peak_in_terminal(time_tool, build_dir / "tollix", logs["time_order"]), 3)):
            measured = [measure() for _ in range(runs)]
            sizes = [peak for peak, _ in measured if peak is not None]
            peaks[name] = (sizes, measured[0][1]) if len(sizes) == runs else (None, measured[0][1])

    rows, missed = [], []

    def row(label, figure, target="", met=None):
        rows.append((label, figure, target, "" if met is None else ("met" if met else "MISSED")))
        if met is False:
            missed.append(label)

    for name, values in suite.items():
        target = next((t for t in BENCH_TARGETS if t[0] == name), None)
        median = statistics.median(values)
        row(name, spread(values, show_time), target[2] if target else "", median < target[1] if target else None)
    for kind in KINDS:
        ours = times[(kind, "tollix-headless")]
        row(f"{kind}: tollix-headless", spread(ours, show_time))
        for program, target in RATIO_TARGETS.items():
            theirs = times[(kind, program)]
            row(f"{kind}: {program}", spread(theirs, show_time))
            paired = [a / b for a, b in zip(theirs, ours)]
            ratio = statistics.median(theirs) / statistics.median(ours)
            row(f"{kind}: ratio {program} / program", f"{min(paired):.1f}x / {ratio:.1f}x / {max(paired):.1f}x",
                f">= {target:.0f}x", ratio >= target)
        row(f"{kind}: totals of all three", "identical" if agree[kind] else "DIFFERENT", "identical", agree[kind])
    for name, (sizes, how) in peaks.items():
        if sizes is None:
            row(f"peak memory, {name}", f"not measured: {how}")
        else:
            row(f"peak memory, {name} ({how})", spread(sizes, show_megabytes), "< 3.5 MB",
                statistics.median(sizes) < MEMORY_TARGET)

    print(f"\nFull-size logs: {RECORDS} records, {FORUMS} forums; awk is {awk_name} ({awk}).")
    print("Figures are min / median / max; a target is met by the median. Whole programs were timed by")
    print("turns (program, then each awk program) from posix_spawn to exit; a ratio's min and max are")
    print("those of the run-by-run ratios, its middle figure the ratio of the medians.")
    width = max(len(r[0]) for r in rows)
    figure_width = max(len(r[1]) for r in rows)
    for label, figure, target, verdict in rows:
        print(f"  {label:<{width}}  {figure:>{figure_width}}  {target:>9}  {verdict}")
    if not all(agree.values()):
        return 1
    if missed:
        print(f"\nMissed: {', '.join(missed)}. To see where the time goes:")
        print(f"  perf record -g {build_dir}/bench/tollix_bench --benchmark_filter=BM_LoadUsage && perf report")
    else:
        print("\nAll targets met.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
