"""`make bench`: the Google Benchmark suite, then the whole program against awk and the floor.

Builds a Release tree with the benchmarks and runs the suite on full-size generated logs
(32,766 records, 150 forums), once with each month's lines in time order and once shuffled
within each month. On the same two sets of logs it then times whole processes, all pinned with
`taskset -c K` to one processor and taking turns run by run: tollix-headless (load, the yearly
forum report, quit), bench/forum_sums.awk (the one-line awk program that sums minutes and cost
per forum), bench/forum_totals.awk (a faithful port of the program's rules) and bench/floor.c
(read the twelve logs 4,096 bytes at a time and count line ends: what any program must spend),
and the same floor that first makes the pages of a store as large as the program's (reported
beside the floor, with no target: what those pages alone cost on the machine).
Each run's wall time and processor time (user + system, from wait4) are taken; tollix-headless
is also run free to use every processor, to see that it spends nothing on others. In the same
turns it runs once more reading the logs the plain way (--plain-lines: what a processor without
AVX2 runs), and, with --compare DIR, the tollix-headless of another Release tree (the tree before
a change, say), each beside the program with its ratio and no target. It checks that
the program and both awk programs give the same totals, and measures the peak memory of
tollix-headless and of the real program in a terminal (tmux) with GNU time. Every figure is
printed as min / median / max next to its target. A missed target is reported, not failed; only
differing totals (a wrong answer) or a broken build make the script fail.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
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
BUILDER_TARGET = (0.1 * MS, "< 0.1 ms")  # every BM_Build... benchmark; the others have no target
# How many times faster than each awk program the whole run must be on one processor; the
# faithful port is about four times slower than the one-liner.
RATIO_TARGETS = {"forum_sums.awk": 6.0, "forum_totals.awk": 15.0}
# The awk files that an awk program's -f is given first: the log field rules it shares.
AWK_LIBRARIES = {"forum_totals.awk": ["log_fields.awk"], "sources_months.awk": ["log_fields.awk"]}
FLOOR_TARGET = 2.0       # the whole run at most this many times the floor program's time
SPREAD_TARGET = 1.1      # processor time of a run free to use every processor, over its wall time
MEMORY_TARGETS = {"tollix-headless": 3_000_000, "tollix in a terminal": 3_500_000}  # bytes, decimal


def run(command, **kwargs):
    print("+ " + " ".join(str(c) for c in command), flush=True)
    return subprocess.run([str(c) for c in command], check=True, **kwargs)


def build(build_dir, jobs):
    run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DTOLLIX_BENCH=ON",
         "-DTOLLIX_TESTS=OFF"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", "tollix_bench", "tollix-headless",
         "tollix-make-logs", "tollix", "tollix-floor", "tollix-floor-store"])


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


def find_awk():
    """The awk to time: $AWK, else mawk; without mawk, gawk or awk, with a note saying so."""
    note = ""
    awk = os.environ.get("AWK") or shutil.which("mawk")
    if not awk:
        awk = shutil.which("gawk") or shutil.which("awk")
        if not awk:
            sys.exit("no awk found: apt-get install mawk (or set AWK=...)")
        note = f"mawk is missing (apt-get install mawk), so {awk} is timed instead: the ratios are not those of mawk"
    awk = shutil.which(awk) or awk
    for flag in (["--version"], ["-W", "version"]):
        result = subprocess.run([awk] + flag, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=10)
        if result.returncode == 0 and result.stdout:
            return awk, result.stdout.decode(errors="replace").splitlines()[0].strip(), note
    return awk, os.path.basename(awk), note


def pinned_processor():
    """The processor to pin the timed runs to: the last one this script may run on."""
    return max(os.sched_getaffinity(0))


def time_by_turns(commands, runs, processor=None):
    """bench/timing.py on the commands, under taskset -c processor when one is given."""
    prefix = ["taskset", "-c", str(processor)] if processor is not None else []
    listed = json.dumps([{"key": key, "argv": argv, "cwd": cwd} for key, (argv, cwd) in commands.items()])
    result = subprocess.run(prefix + [sys.executable, str(BENCH / "timing.py"), str(runs)], input=listed.encode(),
                            stdout=subprocess.PIPE, check=True)
    return json.loads(result.stdout)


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


class Figures:
    """A table of figures, each with its target, if it has one, and whether its median met it."""

    def __init__(self):
        self.rows, self.missed = [], []

    def row(self, label, figure, target="", met=None):
        self.rows.append((label, figure, target, "" if met is None else ("met" if met else "MISSED")))
        if met is False:
            self.missed.append(label)

    def ratio(self, label, numerators, denominators, target=None, at_least=False):
        """Run-by-run ratios for min and max, the ratio of the medians in the middle."""
        paired = [a / b for a, b in zip(numerators, denominators)]
        ratio = statistics.median(numerators) / statistics.median(denominators)
        figure = f"{min(paired):.2f}x / {ratio:.2f}x / {max(paired):.2f}x"
        if target is None:  # reported only
            self.row(label, figure)
            return
        met = ratio >= target if at_least else ratio <= target
        self.row(label, figure, f"{'>=' if at_least else '<='} {target:g}x", met)

    def peak(self, label, sizes, how, target=None):
        """Peak memory of the runs, sizes None when it could not be measured (how says why)."""
        if sizes is None:
            self.row(f"peak memory, {label}", f"not measured: {how}")
        elif target is None:
            self.row(f"peak memory, {label} ({how})", spread(sizes, show_megabytes))
        else:
            self.row(f"peak memory, {label} ({how})", spread(sizes, show_megabytes), f"< {target / 1e6:g} MB",
                     statistics.median(sizes) < target)

    def print(self):
        """The rows as a table, the figures right-aligned."""
        width = max(len(r[0]) for r in self.rows)
        figure_width = max(len(r[1]) for r in self.rows)
        for label, figure, target, verdict in self.rows:
            print(f"  {label:<{width}}  {figure:>{figure_width}}  {target:>9}  {verdict}")


def measured_peaks(measured):
    """The sizes of (size, how) measurements, None unless every one was measured, and how."""
    sizes = [peak for peak, _ in measured if peak is not None]
    return (sizes if len(sizes) == len(measured) else None), measured[0][1]


def print_turns(processor):
    """How two whole processes were timed, above their table."""
    print("Figures are min / median / max; a target is met by the median. Both were timed by turns, each")
    print(f"run's turns in an order shuffled afresh, from posix_spawn to wait4, on processor {processor};")
    print("processor time is the child's user + system time. A ratio's min and max are those of the")
    print("run-by-run ratios, its middle figure the ratio of the medians.")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build-bench"), help="Release build tree (default build-bench)")
    parser.add_argument("--runs", type=int, default=21, help="timed runs of each whole program on each log set (21)")
    parser.add_argument("--repetitions", type=int, default=7, help="repetitions of each benchmark (default 7)")
    parser.add_argument("--cpu", type=int, help="the processor to pin the timed runs to (default: the last one)")
    parser.add_argument("--skip-build", action="store_true", help="use the build tree as it is")
    parser.add_argument("--skip-suite", action="store_true", help="only the whole programs")
    parser.add_argument("--compare", metavar="DIR", action="append", default=[],
                        help="also time DIR/tools/tollix-headless (another Release tree) in the same turns; may be repeated")
    args = parser.parse_args()

    build_dir = Path(args.build).resolve()
    if not args.skip_build:
        # make passes its command line's JOBS=N on in the environment.
        build(build_dir, int(os.environ.get("JOBS") or os.cpu_count() or 2))
    headless = str(build_dir / "tools" / "tollix-headless")
    suite = {} if args.skip_suite else run_suite(build_dir / "bench" / "tollix_bench", args.repetitions)

    awk, awk_name, awk_note = find_awk()
    if awk_note:
        print(awk_note, flush=True)
    processor = args.cpu if args.cpu is not None else pinned_processor()
    env = dict(os.environ, LC_ALL="C")
    programs = {"tollix-headless": [headless] + YEAR_REPORT_THEN_QUIT}
    # Beside the program, no target: its plain way, and another tree's program.
    beside = {"tollix-headless, plain way": [headless, "--plain-lines"] + YEAR_REPORT_THEN_QUIT}
    compared = {}  # label, tree
    for tree in args.compare:
        other = Path(tree).resolve() / "tools" / "tollix-headless"
        if not other.exists():
            sys.exit(f"--compare: no {other}")
        # Named by the folder the tree is in (its checkout), or by the tree itself.
        label = f"tollix-headless of {other.parent.parent.parent.name or other.parent.parent.name}"
        if label in beside:
            label += f" ({len(compared) + 1})"
        beside[label] = [str(other)] + YEAR_REPORT_THEN_QUIT
        compared[label] = other.parent.parent
    programs.update(beside)
    for program in RATIO_TARGETS:
        libraries = [word for library in AWK_LIBRARIES.get(program, []) for word in ("-f", str(BENCH / library))]
        programs[program] = [awk] + libraries + ["-f", str(BENCH / program)] + LOG_NAMES
    programs["floor"] = [str(build_dir / "bench" / "tollix-floor")]
    programs["floor with the store's pages"] = [str(build_dir / "bench" / "tollix-floor-store")]
    floors = ("floor", "floor with the store's pages")
    agree = {}
    peaks = {}
    with tempfile.TemporaryDirectory(prefix="tollix-side-by-side-") as scratch:
        logs = {}
        for kind in KINDS:
            logs[kind] = os.path.join(scratch, kind)
            run([build_dir / "tools" / "tollix-make-logs", "--records", RECORDS, "--forums", FORUMS, "--seed", SEED,
                 "--year", YEAR, "--dir", logs[kind]] + (["--shuffled"] if kind == "shuffled" else []))
        pinned = {f"{kind}|{name}": (argv, logs[kind]) for kind in KINDS for name, argv in programs.items()}
        print(f"Timing {', '.join(programs)} by turns on processor {processor} (taskset -c {processor}), "
              f"{args.runs} runs each on each log set", flush=True)
        times = time_by_turns(pinned, args.runs, processor)
        print(f"Timing tollix-headless free to use every processor, {args.runs} runs on each log set", flush=True)
        free = time_by_turns({kind: (programs["tollix-headless"], logs[kind]) for kind in KINDS}, args.runs)
        for kind in KINDS:
            output = {name: subprocess.run(argv[:1] + (["--totals"] if name.startswith("tollix-headless") else []) + argv[1:],
                                           cwd=logs[kind], env=env, stdout=subprocess.PIPE, check=True).stdout.decode()
                      for name, argv in programs.items() if name not in floors}
            agree[kind] = (output["forum_totals.awk"] == output["tollix-headless"]
                           and sums_agree(output["tollix-headless"], output["forum_sums.awk"])
                           and all(output[name] == output["tollix-headless"] for name in beside))
            if not agree[kind]:
                print(f"\nThe totals differ on the {kind} logs:\n" + "\n".join(f"{n}:\n{o}" for n, o in output.items()))
        time_tool = gnu_time()
        measures = [(name, lambda argv=argv: peak_of_command(time_tool, argv, logs["time_order"]), 5)
                    for name, argv in programs.items() if name.startswith("tollix-headless")]
        measures.append(("tollix in a terminal", lambda: peak_in_terminal(time_tool, build_dir / "tollix", logs["time_order"]), 3))
        for name, measure, runs in measures:
            peaks[name] = measured_peaks([measure() for _ in range(runs)])

    figures = Figures()
    row, ratio_row = figures.row, figures.ratio

    for name, values in suite.items():
        builder = name.startswith("BM_Build")
        median = statistics.median(values)
        row(name, spread(values, show_time), BUILDER_TARGET[1] if builder else "",
            median < BUILDER_TARGET[0] if builder else None)
    for kind in KINDS:
        ours = times[f"{kind}|tollix-headless"]
        for measure, what in (("wall", "wall time"), ("cpu", "processor time")):
            row(f"{kind}: tollix-headless, {what}", spread(ours[measure], show_time))
            for program, target in RATIO_TARGETS.items():
                theirs = times[f"{kind}|{program}"][measure]
                row(f"{kind}: {program}, {what}", spread(theirs, show_time))
                ratio_row(f"{kind}: {program} / program, {what}", theirs, ours[measure], target, True)
            floor = times[f"{kind}|floor"][measure]
            row(f"{kind}: floor, {what}", spread(floor, show_time))
            ratio_row(f"{kind}: program / floor, {what}", ours[measure], floor, FLOOR_TARGET, False)
            paged = times[f"{kind}|floor with the store's pages"][measure]
            row(f"{kind}: floor with the store's pages, {what}", spread(paged, show_time))
            ratio_row(f"{kind}: floor with the store's pages / floor, {what}", paged, floor, None, False)
            ratio_row(f"{kind}: program / floor with the store's pages, {what}", ours[measure], paged, None, False)
            for name in beside:
                theirs = times[f"{kind}|{name}"][measure]
                row(f"{kind}: {name}, {what}", spread(theirs, show_time))
                row(f"{kind}: {name} - program, {what}, medians",
                    f"{(statistics.median(theirs) - statistics.median(ours[measure])) / MS:+.3f} ms")
        unpinned = free[kind]
        row(f"{kind}: tollix-headless on every processor, wall time", spread(unpinned["wall"], show_time))
        row(f"{kind}: tollix-headless on every processor, processor time", spread(unpinned["cpu"], show_time))
        ratio_row(f"{kind}: processor time / wall time, every processor", unpinned["cpu"], unpinned["wall"],
                  SPREAD_TARGET, False)
        row(f"{kind}: totals of all three", "identical" if agree[kind] else "DIFFERENT", "identical", agree[kind])
    for name, (sizes, how) in peaks.items():
        figures.peak(name, sizes, how, MEMORY_TARGETS.get(name))

    print(f"\nFull-size logs: {RECORDS} records, {FORUMS} forums; awk is {awk_name} ({awk}).")
    if awk_note:
        print(awk_note + ".")
    for label, tree in compared.items():
        print(f"{label}: the tree {tree}.")
    print("Figures are min / median / max; a target is met by the median. Whole processes were timed by")
    print(f"turns (the program, {', '.join(beside)}, each awk program, both floors), each run's turns in")
    print(f"an order shuffled afresh, from posix_spawn to wait4, all on processor {processor};")
    print("processor time is the child's user + system time. A ratio's min and max are those of the")
    print("run-by-run ratios, its middle figure the ratio of the medians.")
    figures.print()
    if not all(agree.values()):
        return 1
    if figures.missed:
        print(f"\nMissed: {', '.join(figures.missed)}. To see where the time goes:")
        print(f"  perf record -g {build_dir}/bench/tollix_bench --benchmark_filter=BM_LoadUsage && perf report")
    else:
        print("\nAll targets met.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
