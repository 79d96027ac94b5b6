#!/usr/bin/env python3
"""`make bench`: the Google Benchmark suite, then the whole program against an awk program.

Builds a Release tree with the benchmarks, runs the suite on full-size generated logs (32,766
records, 150 forums), then times tollix-headless (load, then quit) against bench/forum_totals.awk
on the same logs, checks that both give the same yearly forum totals, measures the program's peak
memory, and prints each figure next to its target. A missed target is reported, not failed; only
differing totals (a wrong answer) or a broken build make the script fail.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
AWK_PROGRAM = ROOT / "bench" / "forum_totals.awk"
RECORDS, FORUMS, SEED, YEAR = 32766, 150, 1, 1994
MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]
LOG_NAMES = [f"AUTOSIG.{m}" for m in MONTHS]

# More than 99 forums bring the forum-limit notice during the load, which takes one key.
NOTICE_KEYS = ["ENTER"] if FORUMS > 99 else []
LOAD_AND_QUIT = NOTICE_KEYS + ["ESC"]
YEAR_REPORT_THEN_QUIT = NOTICE_KEYS + ["ENTER", "ESC", "ESC"]

MS = 1e-3
US = 1e-6
BENCH_TARGETS = [
    # (benchmark, target in seconds, label)
    ("BM_LoadUsage", 5 * MS, "< 5 ms"),
    ("BM_BuildForumsByYear", 1 * MS, "< 1 ms"),
    ("BM_BuildForumsForMonth", 1 * MS, "< 1 ms"),
    ("BM_BuildForumsForDay", 1 * MS, "< 1 ms"),
    ("BM_BuildMonthsForYear", 1 * MS, "< 1 ms"),
]
RATIO_TARGET = 5.0
MEMORY_TARGET_BYTES = 8_000_000  # 8 MB, counted in decimal to be on the strict side


def run(command, **kwargs):
    print("+ " + " ".join(str(c) for c in command), flush=True)
    return subprocess.run([str(c) for c in command], check=True, **kwargs)


def build(build_dir, jobs):
    run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DTOLLIX_BENCH=ON",
         "-DTOLLIX_TESTS=OFF"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "tollix_bench", "tollix-headless",
         "tollix-make-logs"])


def run_suite(bench, repetitions):
    """Runs the suite (its own table goes to the terminal) and returns the medians in seconds."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        json_path = out.name
    try:
        run([bench, f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
             f"--benchmark_out={json_path}", "--benchmark_out_format=json"])
        data = json.loads(Path(json_path).read_text())
    finally:
        os.unlink(json_path)
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    medians = {}
    for entry in data["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = entry["real_time"] * scale[entry["time_unit"]]
    return medians


def timed(command, cwd, env=None):
    start = time.perf_counter()
    result = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit(f"{command[0]} ended with status {result.returncode}: {result.stderr.decode(errors='replace')}")
    return elapsed


def awk_command():
    awk = os.environ.get("AWK") or shutil.which("awk")
    if not awk:
        sys.exit("no awk found (set AWK=...)")
    return [awk, "-f", str(AWK_PROGRAM)] + LOG_NAMES


def awk_name(awk):
    for flag in (["--version"], ["-W", "version"]):
        result = subprocess.run([awk] + flag, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=10)
        if result.returncode == 0 and result.stdout:
            return result.stdout.decode(errors="replace").splitlines()[0].strip()
    return os.path.basename(awk)


def gnu_time():
    """The path of GNU time, installing it when running as root on a Debian-like machine."""
    path = shutil.which("time", path="/usr/bin:/bin") or None
    if path:
        return path
    if os.geteuid() == 0 and shutil.which("apt-get"):
        print("GNU time is missing; installing the 'time' package", flush=True)
        subprocess.run(["apt-get", "install", "-y", "-qq", "time"], stdout=subprocess.DEVNULL)
        return shutil.which("time", path="/usr/bin:/bin")
    return None


def peak_memory(command, cwd):
    """Peak resident set size in bytes, and how it was measured."""
    time_path = gnu_time()
    if time_path:
        result = subprocess.run([time_path, "-v"] + command, cwd=cwd, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, check=True)
        match = re.search(rb"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
        if match:
            return int(match.group(1)) * 1024, "GNU time -v"
    # A fresh interpreter whose only child is the program: its children's peak is the program's.
    probe = ("import resource, subprocess, sys\n"
             "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)\n"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
    result = subprocess.run([sys.executable, "-c", probe] + command, cwd=cwd, stdout=subprocess.PIPE, check=True)
    return int(result.stdout.split()[-1]) * 1024, "getrusage (GNU time not available)"


def show_time(seconds):
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= MS:
        return f"{seconds / MS:.2f} ms"
    return f"{seconds / US:.1f} us"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build-bench"), help="Release build tree (default build-bench)")
    parser.add_argument("--runs", type=int, default=7, help="timed runs of each whole program (default 7)")
    parser.add_argument("--repetitions", type=int, default=5, help="repetitions of each benchmark (default 5)")
    parser.add_argument("--skip-build", action="store_true", help="use the build tree as it is")
    parser.add_argument("--skip-suite", action="store_true", help="only the side-by-side part")
    args = parser.parse_args()

    build_dir = Path(args.build).resolve()
    if not args.skip_build:
        build(build_dir, os.cpu_count() or 2)
    bench = build_dir / "bench" / "tollix_bench"
    headless = build_dir / "tools" / "tollix-headless"
    make_logs = build_dir / "tools" / "tollix-make-logs"

    medians = {} if args.skip_suite else run_suite(bench, args.repetitions)

    awk_env = dict(os.environ, LC_ALL="C")
    awk = awk_command()
    with tempfile.TemporaryDirectory(prefix="tollix-side-by-side-") as logs:
        run([make_logs, "--records", RECORDS, "--forums", FORUMS, "--seed", SEED, "--year", YEAR, "--dir", logs])
        program = [str(headless)] + LOAD_AND_QUIT

        # The first run creates TOLLIX.CNF; both warm the page cache.
        timed(program, logs)
        timed(awk, logs, awk_env)
        program_times, awk_times = [], []
        for _ in range(args.runs):
            program_times.append(timed(program, logs))
            awk_times.append(timed(awk, logs, awk_env))

        ours = subprocess.run([str(headless), "--totals"] + YEAR_REPORT_THEN_QUIT, cwd=logs, stdout=subprocess.PIPE)
        theirs = subprocess.run(awk, cwd=logs, env=awk_env, stdout=subprocess.PIPE)
        totals_equal = ours.returncode == 0 and theirs.returncode == 0 and ours.stdout == theirs.stdout

        memory, memory_how = peak_memory(program, logs)

    program_median = statistics.median(program_times)
    awk_median = statistics.median(awk_times)
    ratio = awk_median / program_median

    rows = []
    missed = []

    def row(label, figure, target, met):
        verdict = "" if met is None else ("met" if met else "MISSED")
        rows.append((label, figure, target, verdict))
        if met is False:
            missed.append(label)

    for name, target, target_label in BENCH_TARGETS:
        if name in medians:
            row(name, show_time(medians[name]), target_label, medians[name] < target)
    for name in ("BM_SortUsage", "BM_FormatReportLine", "BM_PrintReport"):
        if name in medians:
            row(name, show_time(medians[name]), "", None)
    row(f"whole program, {args.runs} runs", show_time(program_median), "", None)
    row(f"awk program ({awk_name(awk[0])})", show_time(awk_median), "", None)
    row("ratio awk / program", f"{ratio:.1f}x", f">= {RATIO_TARGET:.0f}x", ratio >= RATIO_TARGET)
    row(f"peak memory ({memory_how})", f"{memory / 1e6:.2f} MB", "< 8 MB", memory < MEMORY_TARGET_BYTES)
    row("yearly forum totals", "identical" if totals_equal else "DIFFERENT", "identical", totals_equal)

    print()
    print(f"Full-size logs: {RECORDS} records, {FORUMS} forums. Medians; the ratio is what carries over")
    print("between machines, a single absolute time much less so.")
    width = max(len(r[0]) for r in rows)
    for label, figure, target, verdict in rows:
        print(f"  {label:<{width}}  {figure:>12}  {target:>10}  {verdict}")
    print(f"  runs, program: {' '.join(show_time(t) for t in program_times)}")
    print(f"  runs, awk:     {' '.join(show_time(t) for t in awk_times)}")

    if not totals_equal:
        print("\nThe totals differ. Program (tollix-headless --totals):")
        print(ours.stdout.decode(errors="replace"))
        print("awk:")
        print(theirs.stdout.decode(errors="replace"))
        return 1
    if missed:
        print(f"\nMissed: {', '.join(missed)}. To see where the time goes:")
        print(f"  perf record -g {bench} --benchmark_filter=BM_LoadUsage && perf report")
        print(f"  valgrind --tool=callgrind {bench} --benchmark_filter=BM_LoadUsage --benchmark_min_time=0.01")
    else:
        print("\nAll targets met.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
