"""tollix-report forecast and plans as a user runs them: the cycle's figures and statuses at a fixed
--today, the plans priced against the forums report's total, the plans file's faults, and both
results in every format against the writers' golden files."""

import csv
import io
import json
import os
import pathlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import listing, run_tests  # noqa: E402

GOLDEN = pathlib.Path(__file__).resolve().parents[1] / "tollix_report" / "golden"
SOURCES = pathlib.Path(__file__).resolve().parents[1] / "tollix_report" / "sources"
FORECAST_HEADER = ["first_day", "last_day", "days_gone", "days_left", "dollars", "projected_dollars", "left",
                   "daily_allowance", "limit_reached_on"]
PLANS_HEADER = ["name", "cycles", "billed_minutes", "fees", "dollars", "difference"]
FORMATS = ["text", "csv", "json", "html", "svg"]
# Six dollars an hour in both classes: a minute is ten cents.
TEN_CENTS = ["--rate1=6", "--rate2=6"]


def record(date, minutes, forum="CHESSCLB", baud=2400, time="14:05:33"):
    return f"{date},{baud},T{time},READ,{minutes},{forum}\r\n"


# March 1994: $1.00 on the 1st, $2.00 on the 10th, $0.50 on the 16th, $3.00 on the 31st; a record of
# March 1993 and one of February, which no cycle of March 1994 holds.
MARCH = {
    "AUTOSIG.FEB": record("02-28-1994", "10.0"),
    "AUTOSIG.MAR": record("03-05-1993", "40.0") + record("03-01-1994", "10.0") +
    record("03-10-1994", "20.0", forum="PHOTOLAB") + record("03-16-1994", "5.0") + record("03-31-1994", "30.0"),
}


def csv_rows(out):
    return list(csv.reader(io.StringIO(out.decode("utf-8"), newline="")))


def forecast_fields(p, directory, args):
    result = p.run(["forecast", "-f", "csv"] + TEN_CENTS + args, directory)
    rows = csv_rows(result.out)
    assert rows[0] == FORECAST_HEADER, rows
    return result, dict(zip(FORECAST_HEADER, rows[1]))


def test_the_forecast_on_the_first_a_middle_and_the_last_day(p):
    logs = p.scratch(MARCH)
    cases = [
        # --today, --limit, status, dollars, projected, left, allowance, reached on
        ("1994-03-01", "50", 0, "1.00", "31.00", "49.00", "1.63", ""),
        ("1994-03-01", "20", 6, "1.00", "31.00", "19.00", "0.63", "1994-03-21"),
        ("1994-03-01", ".5", 1, "1.00", "31.00", "-0.50", "", "1994-03-01"),
        ("1994-03-15", "10", 0, "3.00", "6.20", "7.00", "0.43", ""),
        ("1994-03-15", "5", 6, "3.00", "6.20", "2.00", "0.12", "1994-03-26"),
        ("1994-03-15", "2.50", 1, "3.00", "6.20", "-0.50", "", "1994-03-10"),
        ("1994-03-31", "10", 0, "6.50", "6.50", "3.50", "", ""),
        ("1994-03-31", "6.50", 0, "6.50", "6.50", "0.00", "", ""),  # equal is not over
        ("1994-03-31", "6.49", 1, "6.50", "6.50", "-0.01", "", "1994-03-31"),
    ]
    for today, limit, status, dollars, projected, left, allowance, reached in cases:
        result, fields = forecast_fields(p, logs, ["--today=" + today, "--limit=" + limit])
        case = (today, limit, fields, result.err)
        assert result.status == status, case
        assert (fields["first_day"], fields["last_day"]) == ("1994-03-01", "1994-03-31"), case
        day = int(today[-2:])
        assert (fields["days_gone"], fields["days_left"]) == (str(day), str(31 - day)), case
        assert (fields["dollars"], fields["projected_dollars"], fields["left"]) == (dollars, projected, left), case
        assert (fields["daily_allowance"], fields["limit_reached_on"]) == (allowance, reached), case
        lines = result.err.splitlines()
        if status == 6:
            assert lines == [f"tollix-report: at this pace ${projected} is over the limit of ${float(limit):.2f}"], case
        elif status == 1:
            assert len(lines) == 1 and dollars in lines[0] and "over the limit" in lines[0], case
        else:
            assert lines == [], case
    # Without a limit, its fields are empty and the status 0.
    result, fields = forecast_fields(p, logs, ["--today=1994-03-15"])
    assert result.status == 0 and result.err == "" and fields["left"] == fields["limit_reached_on"] == "", result
    # JSON: the same keys, null for none.
    report = json.loads(p.run(["forecast", "-f", "json", "--today=1994-03-31", "--limit=10"] + TEN_CENTS, logs).out)
    assert report["report"] == "forecast" and report["complete"] is True, report
    assert report["daily_allowance"] is None and report["limit_reached_on"] is None and report["left"] == 3.5, report


def test_the_forecast_for_a_person(p):
    logs = p.scratch(MARCH)
    text = p.run(["forecast", "--today=1994-03-15", "--limit=5"] + TEN_CENTS, logs).out.decode()
    for line in ("Billing cycle    03-01-1994 to 03-31-1994, 31 days", "Days gone        15, today (03-15-1994) included",
                 "Days left        16", "So far           30.0 minutes, $3.00", "At this pace     $6.20 at the cycle's end",
                 "Left             $2.00", "Daily allowance  $0.12 a day for the 16 days left",
                 "Limit reached    03-26-1994, at this pace"):
        assert line in text.splitlines(), (line, text)
    under = p.run(["forecast", "--today=1994-03-15", "--limit=10"] + TEN_CENTS, logs).out.decode()
    assert "Limit reached    not in this cycle, at this pace" in under.splitlines(), under


def test_the_cycle_day_and_the_forums_of_the_days_so_far(p):
    logs = p.scratch(MARCH)
    result, fields = forecast_fields(p, logs, ["--today=1994-03-20", "--cycle-day=15"])
    assert (fields["first_day"], fields["last_day"], fields["days_gone"]) == ("1994-03-15", "1994-04-14", "6"), fields
    assert (fields["dollars"], fields["projected_dollars"]) == ("0.50", "2.58"), fields
    # January's cycle of day 15 began in December.
    result, fields = forecast_fields(p, logs, ["--today=1994-01-02", "--cycle-day=15"])
    assert (fields["first_day"], fields["last_day"]) == ("1993-12-15", "1994-01-14"), fields
    # --by-forum: the forums report of the cycle's first day to today, as forums gives it.
    for today, cycle in (("1994-03-15", []), ("1994-03-31", []), ("1994-04-10", ["--cycle-day=15"])):
        out = p.run(["forecast", "-f", "csv", "--by-forum", "--today=" + today] + cycle + TEN_CENTS, logs).out.decode()
        figures, forums = out.split("\n\n")
        first = csv_rows(figures.encode())[1][0]
        expected = p.run(["forums", "-f", "csv", "--from=" + first, "--to=" + today] + TEN_CENTS, logs).out.decode()
        assert forums == expected, (today, forums, expected)
    # Several directories, each at its own setup: the dollars so far are those of forums.
    several = ["-C", "one", "-C", "two", "-C", "three"]
    for today in ("1994-01-20", "1993-12-31", "1994-03-31"):
        result = p.run(several + ["forecast", "-f", "csv", "--by-forum", "--today=" + today], SOURCES)
        figures, forums = result.out.decode().split("\n\n")
        first = csv_rows(figures.encode())[1][0]
        expected = p.run(several + ["forums", "-f", "csv", "--from=" + first, "--to=" + today], SOURCES).out.decode()
        assert forums == expected and csv_rows(figures.encode())[1][4] == csv_rows(expected.encode())[-1][-1], \
            (today, forums, expected)
        assert "counted once" in result.err, result.err
    plain = p.run(["forecast", "--today=1994-03-15"] + TEN_CENTS, logs).out.decode()
    assert "PHOTOLAB" not in plain and "PHOTOLAB" in p.run(["forecast", "--today=1994-03-15", "--by-forum"], logs).out.decode()


def test_an_incomplete_reading_and_the_limit(p):
    """Logs not read whole: status 5, unless the limit is passed so far (1) or at this pace (6)."""
    logs = p.scratch(dict(MARCH, **{"AUTOSIG.APR": "04-01-1994,2400,T10:00:00,READ,5.0,CHESSCLB\n"}))
    for limit, status in (([], 5), (["--limit=10"], 5), (["--limit=5"], 6), (["--limit=1"], 1)):
        result = p.run(["forecast", "--today=1994-03-15"] + limit + TEN_CENTS, logs)
        assert result.status == status, (limit, result)
        assert result.err.splitlines()[0] == "tollix-report: AUTOSIG.APR: line ends are LF without CR", result.err
    report = json.loads(p.run(["forecast", "-f", "json", "--today=1994-03-15"], logs).out)
    assert report["complete"] is False and report["incomplete"] == ["AUTOSIG.APR: line ends are LF without CR"], report
    nothing = p.run(["forecast", "--today=1994-03-15"], p.scratch())
    assert nothing.status == 5 and nothing.err == "tollix-report: no logs\n", nothing


PLANS = """# Two plans beside the setup.
[[plan]]
name = "Flat & fee"
monthly_fee = 9.95
included_hours = 1
rates = [{ baud = "other", dollars_an_hour = 6 }]

[[plan]]
name = "Per minute"
increment_minutes = 1
minimum_minutes = 2
cycle_day = 15
free_forums = ["helpdesk"]
rates = [
  { baud = "other", dollars_an_hour = 9 },
  { baud = 2400, dollars_an_hour = 4.5 },
  { baud = "other", dollars_an_hour = 12, from = 1994-03-01 },
]
"""


def plans_lines(p, directory, args):
    result = p.run(["plans"] + args[:1] + ["-f", "csv"] + args[1:], directory)
    rows = csv_rows(result.out.split(b"\n\n")[0])
    assert result.status == 0 and rows[0] == PLANS_HEADER, (args, result)
    return result, {row[0]: row for row in rows[1:]}


def forums_total(p, directory, args):
    rows = csv_rows(p.run(["forums", "-f", "csv"] + args, directory).out)
    assert rows[-1][0] == "Total", rows
    return rows[-1][-1]


def test_the_setup_line_is_the_forums_total(p):
    fixture = p.scratch({"plans.toml": PLANS}, fixture=True)
    plans = str(fixture / "plans.toml")
    cases = [
        # where, the words before the command, the period's words (forums' and plans' alike)
        (fixture, [], []),
        (fixture, [], ["1994"]),
        (fixture, [], ["1994-02"]),
        (fixture, [], ["1994-03-05"]),
        (fixture, ["--today=1994-03-20"], ["last-month"]),
        (fixture, ["--cycle-day=15"], ["1994-01"]),
        (fixture, ["--rate1=9.5", "--free=chessclb"], ["1994"]),
        (SOURCES, ["-C", "one", "-C", "two", "-C", "three"], []),
        (SOURCES, ["-C", "one", "-C", "two", "-C", "three"], ["1993"]),
        (SOURCES, ["-C", "one", "-C", "two", "-C", "three"], ["1994-01"]),
        (SOURCES, ["-C", "one", "-C", "two"], ["1993-12-05"]),
    ]
    for where, before, period in cases:
        result, lines = plans_lines(p, where, [plans] + before + period)
        total = forums_total(p, where, before + period)
        assert lines["TOLLIX.CNF"][4] == total, (before, period, lines, total)
        assert set(lines) == {"TOLLIX.CNF", "Flat & fee", "Per minute"}, lines
        dollars = [float(row[4]) for row in csv_rows(result.out)[1:]]
        assert dollars == sorted(dollars), "cheapest first"
    # With several directories, each one's records, repeats and setup, as the forums' JSON gives them,
    # and a fact of the page for each.
    several = ["-C", "one", "-C", "two", "-C", "three"]
    expected = json.loads(p.run(several + ["-f", "json", "forums"], SOURCES).out)["sources"]
    for command in (["plans", plans], ["forecast", "--today=1994-01-20"]):
        got = json.loads(p.run(several + ["-f", "json"] + command, SOURCES).out)
        assert got["sources"] == expected and len(expected) == 3, (command, got)
        page = p.run(several + ["-f", "html"] + command, SOURCES).out.decode()
        assert "from 3 directories" in page and all(f">{name}<" in page for name in ("one", "two", "three")), command
    one = json.loads(p.run(["-C", "one", "-f", "json", "plans", plans], SOURCES).out)
    assert "sources" not in one, one
    # A record of no calendar day is in no line, and said so; the period's forums leave it out too.
    odd = p.scratch({"plans.toml": PLANS, "AUTOSIG.FEB": record("02-30-1994", "10.0") + record("02-03-1994", "20.0")})
    result, lines = plans_lines(p, odd, ["plans.toml"])
    assert result.err == "tollix-report: note: 1 record of no calendar day is in no plan's line\n", result.err
    assert lines["TOLLIX.CNF"][4] == forums_total(p, odd, ["1994"]) != forums_total(p, odd, []), lines


def test_each_plan_and_its_cycles(p):
    directory = p.scratch({"plans.toml": PLANS,
                           "AUTOSIG.MAR": record("03-10-1994", "30.0", baud=9600) + record("03-20-1994", "0.3"),
                           "AUTOSIG.FEB": record("02-10-1994", "10.0", baud=9600) +
                           record("02-20-1994", "61.0", forum="HELPDESK")})
    result, lines = plans_lines(p, directory, ["plans.toml", "--by-cycle"] + TEN_CENTS)
    # Per minute, cycles from the 15th: 10 minutes at $9 an hour, then from March 30 at $12; 0.3 at
    # 2400 baud billed as 2 minutes at $4.50; HELPDESK free.
    assert lines["Per minute"][1:] == ["3", "42.0", "0.00", "7.65", "0.00"], lines
    assert lines["TOLLIX.CNF"][1:] == ["2", "101.3", "0.00", "10.13", "2.48"], lines
    # Flat & fee: its hour covers February's 71 minutes but 11, and March's all.
    assert lines["Flat & fee"][1:] == ["2", "101.3", "19.90", "21.00", "13.35"], lines
    assert list(lines) == ["Per minute", "TOLLIX.CNF", "Flat & fee"], "cheapest first"
    rows = csv_rows(result.out.decode().split("\n\n")[1].encode())
    assert rows[0] == ["name", "first_day", "last_day", "billed_minutes", "fees", "dollars"], rows
    assert [row[1:] for row in rows[1:] if row[0] == "Per minute"] == [
        ["1994-01-15", "1994-02-14", "10.0", "0.00", "1.50"], ["1994-02-15", "1994-03-14", "30.0", "0.00", "6.00"],
        ["1994-03-15", "1994-04-14", "2.0", "0.00", "0.15"]], rows
    assert "\n\n" not in p.run(["plans", "plans.toml", "-f", "csv"], directory).out.decode()
    # A period: its cycles alone, the fee of each.
    result, lines = plans_lines(p, directory, ["plans.toml", "1994-03"] + TEN_CENTS)
    assert lines["Flat & fee"][1:4] == ["1", "30.3", "9.95"] and lines["Per minute"][1] == "2", lines


def test_a_wrong_plans_file(p):
    directory = p.scratch({"AUTOSIG.MAR": record("03-10-1994", "30.0")})
    (directory / "folder.toml").mkdir()
    cases = [
        # the file's text (None: no such file), what the one line begins with
        ("[[plan]]\nname = \"A\"\nrates = [{ baud = \"other\", dollars_an_hour = 6 }]\nfee = 3\n", "p.toml:4:1: "),
        ("[[plan]]\nname = \"A\"\nmonthly_fee = \"3\"\nrates = [{ baud = \"other\", dollars_an_hour = 6 }]\n",
         "p.toml:3:"),
        ("[[plan]]\nname = \"A\"\nrates = [{ baud = 2400, dollars_an_hour = 6 }]\n", "p.toml:"),
        ("[[plan]]\nname = \"TOLLIX.CNF\"\nrates = [{ baud = \"other\", dollars_an_hour = 6 }]\n", "p.toml:2:"),
        ("[[plan\n", "p.toml:1:"),
        ("# " + "x" * 2000 + "\n", "p.toml:1:"),
        ("\x00\xff\x01binary", "p.toml:"),
        ("", "p.toml:"),
        (None, "p.toml: "),
    ]
    for text, begins in cases:
        if text is None:
            (directory / "p.toml").unlink(missing_ok=True)
        else:
            (directory / "p.toml").write_bytes(text.encode("latin-1"))
        for extra in ([], ["-C", "missing"], ["-f", "json", "-o", "out.json"]):
            result = p.run(["plans", "p.toml"] + extra, directory)
            lines = result.err.splitlines()
            assert result.status == 2 and result.out == b"" and len(lines) == 1, (text, extra, result)
            assert lines[0].startswith("tollix-report: " + begins), (text, lines)
            assert not (directory / "out.json").exists(), "no output file is made"
    folder = p.run(["plans", "folder.toml"], directory)
    assert folder.status == 2 and folder.err.startswith("tollix-report: folder.toml: ") and folder.out == b"", folder
    # The plans file is read from the starting directory, whatever -C enters.
    (directory / "p.toml").write_text(PLANS)
    elsewhere = p.run(["-C", str(directory), "plans", "p.toml"], directory.parent)
    assert elsewhere.status == 2 and "p.toml" in elsewhere.err, elsewhere
    here = p.run(["-C", str(directory), "plans", str(directory / "p.toml")], directory.parent)
    assert here.status == 0 and b"TOLLIX.CNF" in here.out, here
    # The output never takes the plans file's place, by its name or through a link.
    (directory / "link.html").symlink_to("p.toml")
    for output in ("p.toml", "./p.toml", "link.html"):
        result = p.run(["plans", "p.toml", "-o", output], directory)
        assert result.status == 2 and result.out == b"", (output, result)
        assert result.err.startswith(f"tollix-report: --output={output} would replace the plans file p.toml\n"), result.err
        assert (directory / "p.toml").read_text() == PLANS, "the plans file is as it was"


def test_wrong_command_lines(p):
    directory = p.scratch({"plans.toml": PLANS})
    for args in (["forecast", "extra"], ["forecast", "-f", "print"], ["forecast", "-f", "chart"],
                 ["forecast", "--by-cycle"], ["forecast", "--from=1994-03-01"], ["forecast", "--zeros"],
                 ["forecast", "--cycle-day=29"], ["forecast", "--today=1994-02-30"], ["forecast", "--limit=1.234"],
                 ["plans"], ["plans", "plans.toml", "mar"], ["plans", "plans.toml", "1994", "extra"],
                 ["plans", "plans.toml", "--by-forum"], ["plans", "plans.toml", "--limit=5"],
                 ["plans", "plans.toml", "-f", "print"], ["plans", "plans.toml", "-o", "x.prn"],
                 ["plans", "plans.toml", "--cycle-day=15"], ["plans", "plans.toml", "1994-03-05", "--cycle-day=15"],
                 ["plans", "plans.toml", "this-month", "--cycle-day=15"], ["check", "--by-forum"]):
        result = p.run(args, directory)
        lines = result.err.splitlines()
        assert result.status == 2 and result.out == b"" and len(lines) == 2, (args, result)
        assert lines[1] == "Try 'tollix-report --help' for more information.", (args, result)
    assert listing(directory) == {"plans.toml": PLANS.encode()}


def test_every_format_of_the_whole_command_is_the_writers(p):
    """The fixture's forecast of March 15 and its plans, from the command line, byte for byte as the
    writers' golden files (the page's date aside, which is the day the command ran)."""
    fixture = p.scratch(fixture=True)
    (fixture / "plans.toml").write_bytes((GOLDEN.parent / "plans.toml").read_bytes())
    made = re.compile(rb'<p class="made">Made on [0-9-]+</p>')
    runs = [("forecast-mar-15", ["forecast", "--today=1994-03-15", "--limit=20", "--by-forum"], 6),
            ("plans-by-cycle", ["plans", "plans.toml", "--by-cycle"], 0)]
    for golden, args, status in runs:
        for format in FORMATS:
            result = p.run(args + ["-f", format], fixture)
            assert result.status == status, (golden, format, result.err)
            expected = (GOLDEN / f"{golden}.{format}").read_bytes()
            assert made.sub(b"", result.out) == made.sub(b"", expected), (golden, format)
            # -o FILE: the same bytes, the format from its name, nothing on standard output.
            name = f"out.{'txt' if format == 'text' else format}"
            written = p.run(args + ["-o", name], fixture)
            assert written.status == status and written.out == b"", (golden, format, written)
            assert (fixture / name).read_bytes() == result.out, (golden, format)
            (fixture / name).unlink()


if __name__ == "__main__":
    run_tests(globals())
