"""tollix-report's output file (-o) and every format's names: the file made whole or left as it
was, its format from its name, the files of the logs' directory refused; and names that markup,
a shell or UTF-8 would read otherwise shown as text in every format."""

import csv
import io
import json
import os
import resource
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_harness import run_tests  # noqa: E402

GOOD = "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n"


def files(directory):
    """The ordinary files of the directory with their bytes."""
    return {p.name: p.read_bytes() for p in sorted(directory.iterdir()) if p.is_file()}


def temporary_files(directory):
    return [name for name in os.listdir(directory) if name.startswith(".tollix-report-")]


def test_the_files_of_the_logs_directory_are_refused(p):
    fixture = p.scratch(fixture=True)
    (fixture / "sub").mkdir()
    os.symlink("AUTOSIG.MAR", str(fixture / "latest.html"))
    before = files(fixture)
    cases = [
        # where tollix-report starts, its words, what the message names
        (fixture, ["-o", "AUTOSIG.MAR", "forums"], "the log AUTOSIG.MAR"),
        (fixture, ["--output=autosig.jan", "-f", "csv", "months"], "the log AUTOSIG.JAN"),
        (fixture, ["-o", "AutoSig.Dec", "forums"], "the log AUTOSIG.DEC"),  # no such log yet: refused all the same
        (fixture, ["-o", "tollix.cnf", "check"], "the setup TOLLIX.CNF"),
        (fixture, ["-o", "TOLLIX.CUM", "records"], "the cumulative file TOLLIX.CUM"),
        (fixture, ["-o", "latest.html", "forums"], "the log AUTOSIG.MAR"),  # through a link
        (fixture / "sub", ["-C", "..", "-o", "../AUTOSIG.FEB", "forums"], "the log AUTOSIG.FEB"),
        (fixture / "sub", ["-C", "..", "-o", str(fixture / "sub" / ".." / "autosig.feb"), "forums"],
         "the log AUTOSIG.FEB"),
    ]
    for where, args, named in cases:
        result = p.run(args, where)
        assert result.status == 2 and result.out == b"", (args, result)
        assert ("would replace %s of the directory read" % named) in result.err, (args, result.err)
        assert "Try 'tollix-report --help'" in result.err, result.err
    assert files(fixture) == before
    # The same names in another directory than the one read are ordinary output files.
    elsewhere = p.scratch()
    result = p.run(["-C", str(fixture), "-o", "AUTOSIG.MAR", "-f", "csv", "forums"], elsewhere)
    assert result.status == 0 and result.out == b"", result
    assert (elsewhere / "AUTOSIG.MAR").read_bytes() == p.run(["-f", "csv", "forums"], fixture).out
    assert files(fixture) == before


def test_the_format_follows_the_name_and_the_file_is_taken_from_the_start(p):
    fixture = p.scratch(fixture=True)
    here = p.scratch()
    cases = [
        # the file, the words, the format its bytes are
        ("year.html", ["forums"], "html"),
        ("MARCH.HTM", ["forums", "mar"], "html"),
        ("months.svg", ["months"], "svg"),
        ("forums.CSV", ["forums"], "csv"),
        ("months.json", ["months"], "json"),
        ("year.prn", ["forums"], "print"),
        ("year.txt", ["forums"], "text"),
        ("notes", ["forums"], "text"),
        ("records.html", ["records", "feb"], "html"),
        ("forced.html", ["-f", "csv", "months"], "csv"),
        ("check.txt", ["check"], None),
    ]
    for name, words, format_name in cases:
        result = p.run(["-C", str(fixture), "-o", name] + words, here)
        assert result.status in (0, 1) and result.out == b"", (name, result)
        plain = [w for w in words if w not in ("-f", "csv")]
        expected = p.run((["-f", format_name] if format_name else []) + plain, fixture).out
        assert (here / name).read_bytes() == expected, name
    assert not (fixture / "year.html").exists(), "FILE is taken from the start, not from -C"
    assert temporary_files(here) == []
    # "-" is standard output.
    dash = p.run(["-o", "-", "-f", "json", "months"], fixture)
    assert dash.status == 0 and dash.out == p.run(["-f", "json", "months"], fixture).out


def test_a_failed_write_leaves_the_earlier_file_and_no_temporary_file(p):
    fixture = p.scratch(fixture=True)
    out = p.scratch()
    (out / "year.html").write_bytes(b"earlier")
    os.symlink("year.html", str(out / "link.html"))

    def small_files():
        resource.setrlimit(resource.RLIMIT_FSIZE, (2048, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))

    for name in ("year.html", "link.html"):
        done = subprocess.run([p.report, "-C", str(fixture), "-o", name, "forums"], cwd=str(out),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              preexec_fn=small_files, timeout=60)
        assert done.returncode == 4 and done.stdout == b"", done
        assert ("tollix-report: cannot write %s: File too large" % name).encode() in done.stderr, done.stderr
        assert (out / "year.html").read_bytes() == b"earlier"
        assert os.path.islink(str(out / "link.html"))
        assert temporary_files(out) == []
    for name, reason in (("/dev/full", "No space left on device"), (str(out), "Is a directory"),
                         (str(out / "none" / "x.csv"), "No such file or directory")):
        result = p.run(["-o", name, "forums"], fixture)
        assert result.status == 4 and ("cannot write %s: %s" % (name, reason)) in result.err, (name, result)
    # A link's target is replaced, the link kept; a device is written in place.
    result = p.run(["-C", str(fixture), "-o", "link.html", "months"], out)
    assert result.status == 0 and os.path.islink(str(out / "link.html"))
    assert (out / "year.html").read_bytes() == p.run(["-f", "html", "months"], fixture).out
    assert p.run(["-o", "/dev/null", "forums"], fixture).status == 0


# Names that HTML, XML, a terminal or UTF-8 would read as more than text, each as its bytes in
# the log (the log reader upper-cases a to z) and as the glyphs the reports show.
GLYPHS = {0x01: "\u263a", 0x07: "\u2022", 0x1b: "\u2190"}  # code page 437's pictures of those bytes


def glyphs(raw):
    return "".join(GLYPHS.get(b) or bytes([b]).decode("cp437") for b in raw)


HOSTILE = [b"<script>", b"A&B", b'SAY"HI', b"IT'S", b"\x01\x07\x1b[2J", b"\xc3(\xffZ\x80", b"]]>", b"&AMP;"]
SHOWN = [glyphs(raw.upper()) for raw in HOSTILE]
# The setup sets two of them free, with texts of its own in the other entries.
SETUP = b"NM 2400 960012.8022.80" + b"<SCRIPT>" + b"A&B     " + b"</TD>'\" " + b" " * 16


def hostile_logs(p):
    lines = b"".join(b"03-%02d-1994,%d,T10:00:00,READ,%d.5,%s\r\n" % (day, 2400 if day % 2 else 9600, day, raw)
                     for day, raw in enumerate(HOSTILE, start=1))
    return p.scratch({"AUTOSIG.MAR": lines, "TOLLIX.CNF": SETUP})


def element_texts(root, tag):
    return ["".join(e.itertext()) for e in root.iter(tag)]


def test_every_format_shows_such_names_as_text(p):
    directory = hostile_logs(p)
    free_shown = ["<SCRIPT>", "A&B", "</TD>'\""]
    for words in (["forums"], ["forums", "mar"], ["records"], ["months"]):
        for format_name in ("text", "print", "csv", "json", "chart", "html", "svg"):
            if words[0] == "records" and format_name in ("print", "chart", "svg"):
                continue
            result = p.run(["-f", format_name] + words, directory)
            assert result.status == 0, (words, format_name, result)
            out = result.out
            if format_name == "print":
                if words[0] != "months":
                    for raw in HOSTILE:
                        assert raw.upper() in out, (words, raw)  # the printer gets the bytes
                continue
            text = out.decode("utf-8")  # strictly: every byte of a name became a character
            if words[0] == "months":
                continue
            if format_name in ("text", "chart"):
                for name in SHOWN:
                    assert name in text, (words, format_name, name)
            elif format_name == "csv":
                column = 2 if words[0] == "records" else 0
                names = [row[column] for row in csv.reader(io.StringIO(text, newline=""))]
                assert set(SHOWN) <= set(names), (words, names)
            elif format_name == "json":
                report = json.loads(text)
                names = [r["forum"] for r in report["records"]] if words[0] == "records" else \
                        [line["name"] for line in report["lines"]]
                assert set(SHOWN) <= set(names), (words, names)
                assert report["setup"]["free_forums"] == free_shown
            else:
                # Well-formed XML, so nothing in it is markup but the program's own; no script,
                # no attribute that runs or loads anything.
                root = ElementTree.fromstring(out)
                svg = "{http://www.w3.org/2000/svg}"
                for element in root.iter():
                    assert not element.tag.endswith("script"), element.tag
                    assert not any(a.startswith("on") or a in ("href", "src") or a.endswith("}href")
                                   for a in element.attrib), element.attrib
                if format_name == "svg":
                    assert out.startswith(b'<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns='), out[:80]
                    assert root.tag == svg + "svg" and root.get("role") == "img", root.tag
                    labels = [t.text for t in root.iter(svg + "text") if t.get("class") == "name"]
                    assert set(SHOWN) <= set(labels), labels
                    continue
                if words[0] == "records":
                    names = [row.findall("td")[2].text for row in root.iter("tr") if row.findall("td")]
                else:
                    names = element_texts(root, "th")
                    labels = [t.text for t in root.iter(svg + "text") if t.get("class") == "name"]
                    assert set(SHOWN) <= set(labels), labels
                assert set(SHOWN) <= set(names), (words, names)
                facts = dict(zip(element_texts(root, "dt"), element_texts(root, "dd")))
                assert facts["Free forums"] == ", ".join(free_shown), facts
    # Names from the command line are escaped as well.
    page = p.run(["-f", "html", "forums", "--free=<b>&amp;", "--free=it's"], directory).out
    facts = dict(zip(element_texts(ElementTree.fromstring(page), "dt"),
                     element_texts(ElementTree.fromstring(page), "dd")))
    assert facts["Free forums"] in ("<b>&amp;, it's", "<B>&AMP;, IT'S"), facts
    assert b"<b>" not in page and b"<B>" not in page


def test_a_page_and_a_chart_of_nothing(p):
    """No logs at all: a page with the totals row alone and a chart that says there is nothing."""
    empty = p.scratch()
    for words in (["forums"], ["months"]):
        page = ElementTree.fromstring(p.run(["-f", "html"] + words, empty).out)
        assert len(list(page.iter("tbody"))[0]) == 0
        assert [t.text for t in list(page.iter("tfoot"))[0].iter("th")] == ["Total"]
        chart = ElementTree.fromstring(p.run(["-f", "svg"] + words, empty).out)
        assert "No dollars to show" in "".join(chart.itertext())


if __name__ == "__main__":
    run_tests(globals())
