"""tollix-report as scripts use it, with no terminal: CSV through the csv module, awk and cut;
JSON through json; the record listing summed against the report; --limit's exit status; what-if
prices against a setup file; every line with --zeros; open periods; the words counted from the local
date; and check on the sample logs."""

import csv
import decimal
import io
import json
import os
import pathlib
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import listing, run_tests  # noqa: E402

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
CENT = decimal.Decimal("0.01")


def table(output):
    return list(csv.DictReader(io.StringIO(output.decode("utf-8"), newline="")))


def shell(p, command, cwd):
    """A shell pipeline with tollix-report as `R`, as a script would run it."""
    environment = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    environment.update(LANG="C.UTF-8", R=p.report)
    done = subprocess.run(["sh", "-c", command], cwd=str(cwd), env=environment, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    return done.returncode, done.stdout.decode("utf-8")


def log_generator(p):
    """The log generator of the build tree; a build of the programs alone has none."""
    return pathlib.Path(p.tollix).parent / "tools" / "tollix-make-logs"


def generated_logs(p, seed):
    directory = p.scratch()
    make_logs = log_generator(p)
    subprocess.run([str(make_logs), "--records", "3000", "--forums", "130", "--seed", str(seed), "--malformed", "40",
                    "--shuffled", "--dir", str(directory)], check=True, stdout=subprocess.DEVNULL, timeout=60)
    return directory


def test_csv_lines_end_in_lf_for_awk_and_cut(p):
    fixture = p.scratch(fixture=True)
    out = p.run(["-f", "csv", "months"], fixture).out
    assert b"\r" not in out, out
    status, found = shell(p, "$R -f csv months | awk -F, '$7==\"9.71\" {print $1}'", fixture)
    assert (status, found) == (0, "JAN\n"), found
    status, names = shell(p, "$R -f csv months | cut -d, -f1", fixture)
    assert names.splitlines() == ["name", "JAN", "FEB", "MAR", "Total"], names
    status, total = shell(p, "$R -f csv records | awk -F, 'NR > 1 {s += $8} END {printf \"%.2f\\n\", s}'", fixture)
    assert total == "56.72\n", total


def sum_listing(records, key):
    """The listing's dollars (to the ten-thousandth) and minutes summed per key of a record."""
    sums = {}
    for record in records:
        dollars, minutes = sums.get(key(record), (decimal.Decimal(0), decimal.Decimal(0)))
        sums[key(record)] = (dollars + decimal.Decimal(record["dollars"]), minutes + decimal.Decimal(record["minutes"]))
    return sums


def test_the_listing_sums_to_the_report(p):
    generated = [generated_logs(p, 5), generated_logs(p, 6)] if log_generator(p).exists() else []
    if not generated:
        print("no log generator in this build (the programs alone): the fixture only")
    for directory in [p.scratch(fixture=True)] + generated:
        for period in [[], ["feb"], ["mar", "14"], ["--from=1994-06-01"], ["oct", "--cycle-day=20"]]:
            records = table(p.run(["-f", "csv", "records"] + period, directory).out)
            report = json.loads(p.run(["-f", "json", "forums"] + period, directory).out)
            # Forums beyond the table share CatchAll, so the listing is summed by the report's own
            # line names where they exist and the rest on CatchAll.
            names = {line["name"] for line in report["lines"]}
            sums = sum_listing(records, lambda r: r["forum"] if r["forum"] in names else "CatchAll")
            assert set(sums) == names, (directory, period, set(sums) ^ names)
            for line in report["lines"]:
                dollars, minutes = sums[line["name"]]
                assert dollars.quantize(CENT, decimal.ROUND_HALF_UP) == decimal.Decimal(str(line["total_dollars"])), \
                    (directory, period, line, dollars)
                assert minutes == decimal.Decimal(str(line["total_minutes"])), (line, minutes)
            listed = json.loads(p.run(["-f", "json", "records"] + period, directory).out)
            assert listed["count"] == len(listed["records"]) == len(records)
            assert listed["period"] == report["period"] and listed["report"] == "records"


def test_records_one_forum_with_its_fields(p):
    fixture = p.scratch(fixture=True)
    records = json.loads(p.run(["-f", "json", "records", "--forum=HELPDESK"], fixture).out)["records"]
    assert records and all(r["forum"] == "HELPDESK" and r["free"] is True and r["dollars"] == 0 for r in records)
    cafe = table(p.run(["-f", "csv", "records", "--forum=CAF\u00c9"], fixture).out)
    assert [(r["date"], r["time"], r["baud"], r["class"], r["free"], r["minutes"], r["dollars"]) for r in cafe] == \
        [("1994-02-14", "19:30:00", "9600", "2", "no", "22.2", "8.4360")], cafe
    text = p.run(["records", "feb", "14"], fixture).out.decode("utf-8").splitlines()
    assert text[0].split() == ["date", "time", "forum", "baud", "class", "free", "minutes", "dollars"], text
    assert [line.split()[-1] for line in text[1:]] == ["8.4360", "0.7062"], text
    assert len({len(line) for line in text[1:]}) == 1, "aligned columns"


def test_limit_is_told_by_the_exit_status(p):
    fixture = p.scratch(fixture=True)
    plain = p.run(["forums"], fixture)
    for limit, status in [("56.71", 1), ("56.72", 0), ("100", 0)]:
        result = p.run(["forums", "--limit=" + limit], fixture)
        assert result.status == status and result.out == plain.out, (limit, result)
        said = "tollix-report: Total $56.72 is over the limit of $%s" % limit
        assert (said in result.err) == (status == 1), result.err
    months = p.run(["-f", "json", "months", "--limit", "17.35"], fixture)
    assert months.status == 1 and "FEB $29.66 is over the limit of $17.35" in months.err
    assert json.loads(months.out)["limit"] == {"dollars": 17.35, "over": ["FEB"]}
    status, _ = shell(p, "$R months --limit=30 >/dev/null 2>&1 && echo within", fixture)
    assert status == 0


def test_what_if_prices_as_a_setup_file_would(p):
    fixture = p.scratch(fixture=True)
    before = listing(fixture)
    same = p.scratch(fixture=True)
    (same / "TOLLIX.CNF").write_bytes(b"NM 1200 960015.0030.00PHOTOLAB" + b" " * 32)
    options = ["--baud1=1200", "--rate1=15", "--rate2=30.00", "--free=PHOTOLAB"]
    for args in (["-f", "json", "forums"], ["-f", "csv", "months"], ["records", "mar"], ["-f", "print", "forums"]):
        priced = p.run(args + options, fixture)
        assert priced.status == 0 and priced.out == p.run(args, same).out, args
    setup = json.loads(p.run(["-f", "json", "months"] + options, fixture).out)["setup"]
    assert setup == {"baud1": 1200, "rate1": 15.0, "baud2": 9600, "rate2": 30.0, "free_forums": ["PHOTOLAB"]}
    assert listing(fixture) == before, "TOLLIX.CNF is never written"


def test_zeros_give_a_fixed_shape(p):
    directory = p.scratch({"AUTOSIG.MAR": "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n"})
    months = table(p.run(["-f", "csv", "months", "--zeros"], directory).out)
    assert [row["name"] for row in months] == ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT",
                                               "NOV", "DEC", "Total"]
    assert months[0]["total_dollars"] == "0.00" and months[2]["total_minutes"] == "12.3"
    # Billing months are named by the month and year they start in, from the first to the last.
    lines = json.loads(p.run(["-f", "json", "months", "--zeros", "--cycle-day=16"], directory).out)["lines"]
    assert [(line["name"], line["total_minutes"]) for line in lines] == [("FEB 1994", 12.3)], lines
    lines = json.loads(p.run(["-f", "json", "months", "1994", "--zeros", "--cycle-day=16"], directory).out)["lines"]
    assert len(lines) == 12 and lines[1]["name"] == "FEB 1994" and lines[1]["total_minutes"] == 12.3
    assert lines[0]["name"] == "JAN 1994" and lines[11]["name"] == "DEC 1994", "the cycles that start in 1994"
    forums = json.loads(p.run(["-f", "json", "forums", "jan", "--zeros"], directory).out)["lines"]
    assert [line["name"] for line in forums] == ["CHESSCLB"]
    assert p.run(["-f", "print", "months", "--zeros"], directory).status == 2


def test_open_periods_and_compact_days(p):
    fixture = p.scratch(fixture=True)
    to_last = json.loads(p.run(["-f", "json", "forums", "--from=19940301"], fixture).out)
    assert to_last["period"]["from"] == "1994-03-01" and to_last["period"]["to"] == "1994-03-31", to_last["period"]
    whole = json.loads(p.run(["-f", "json", "forums", "--from=1994-03-01", "--to=1994-03-31"], fixture).out)
    assert to_last["totals"] == whole["totals"]
    from_first = json.loads(p.run(["-f", "json", "forums", "--to=1994-01-31"], fixture).out)
    assert from_first["period"]["from"] == "1994-01-03", from_first["period"]
    january = json.loads(p.run(["-f", "json", "forums", "jan"], fixture).out)
    assert from_first["totals"] == january["totals"]


def test_check_on_the_sample_logs(p):
    samples = p.scratch()
    for log in EXAMPLES.glob("AUTOSIG.*"):
        (samples / log.name).write_bytes(log.read_bytes())
    result = p.run(["check"], samples)
    lines = result.out.decode("utf-8").splitlines()
    notes = [line for line in lines if ": note: " in line]
    assert result.status == 0, result
    assert len(notes) == 5 and all("priced at Rate 2" in note for note in notes), notes
    assert lines[-1] == "0 findings, 5 notes", lines[-1]
    assert p.run(["check", "--quiet"], samples).out == b""
    # A log saved as UTF-8 with LF line ends: findings, status 1, the hint for the line ends.
    (samples / "AUTOSIG.MAR").write_bytes("03-15-1994,2400,T14:05:33,READ,1.0,CAF\u00c9\n".encode("utf-8") * 2)
    result = p.run(["check", "--quiet"], samples)
    found = result.out.decode("utf-8").splitlines()
    assert result.status == 1 and len(found) == 2, found
    assert any("convert the line ends to CR LF" in line for line in found), found
    assert any("UTF-8 text" in line for line in found), found


def test_words_count_from_the_local_date(p):
    """Without --today the words count from the local date, in the time zone of TZ."""
    import datetime
    directory = p.scratch({"AUTOSIG.MAR": "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n"})
    for _ in range(2):  # once more if the day changed between the two looks
        before = datetime.date.today()
        period = json.loads(p.run(["-f", "json", "forums", "today"], directory).out)["period"]
        if datetime.date.today() == before:
            break
    assert period["from"] == period["to"] == before.isoformat(), period
    last = json.loads(p.run(["-f", "json", "months", "last-year"], directory).out)["period"]
    assert last["from"] == "%04d-01-01" % (before.year - 1) and last["kind"] == "period", last


if __name__ == "__main__":
    run_tests(globals())
