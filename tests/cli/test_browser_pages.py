"""The html pages in a real browser (headless chromium, driven over its DevTools pipe): each
report's table holds the numbers of -f csv, each bar is as long as its dollars, nothing is
fetched but the page and nothing is said on the console; pictures at 1280 and 390 pixels wide,
light and dark, and prints on A4 and Letter that are not blank.

Exits 77 (skipped) when no chromium is found, on the PATH or as TOLLIX_CHROMIUM. The pictures
are kept in TOLLIX_TEST_PICTURES when it is set (the build tree's test-pictures/ under make
test), else in a scratch directory; the test says where."""

import base64
import csv
import io
import os
import pathlib
import re
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium_driver import Chromium, find_chromium  # noqa: E402
from cli_harness import run_tests  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
BROWSER = None  # started once for every test below

# Every kind of page, on the report fixture: its words and whether its chart is of columns.
KINDS = [
    (["forums"], False),
    (["forums", "feb"], False),
    (["forums", "mar", "5"], False),
    (["forums", "--from=1994-02-14", "--to=1994-03-05"], False),
    (["forums", "feb", "--cycle-day=14"], False),
    (["forums", "feb", "--zeros"], False),
    (["forums", "--limit=20"], False),
    (["months"], True),
    (["months", "--cycle-day=14"], True),
    (["months", "--zeros", "--limit=20"], True),
    (["months", "1994", "--zeros"], True),
    (["years", "--limit=20"], True),
    (["forums", "1994-02", "--cycle-day=14"], False),
    (["records"], None),
    (["records", "feb", "--cycle-day=14"], None),
]

# Each bar of a chart: its label and its two parts in screen pixels, along the bar (its width)
# and up the column (its height).
ITEMS = """const items = chart => Array.from(chart.querySelectorAll('g.item'), item => {
  const along = (name, up) => Array.from(item.querySelectorAll('rect.' + name),
      rect => up ? rect.getBoundingClientRect().height : rect.getBoundingClientRect().width)
    .reduce((a, b) => a + b, 0);
  return {label: item.querySelector('text.name').textContent,
          bar: [along('part-1', false), along('part-2', false)],
          column: [along('part-1', true), along('part-2', true)]};
});"""

# What a page holds, read from its DOM: the table's rows as texts, and its chart's bars.
READ_PAGE = """(() => { %s
  const table = document.querySelector('table');
  const texts = row => Array.from(row.cells, cell => cell.textContent);
  const charts = Array.from(document.querySelectorAll('svg.tollix-chart'));  // one, or its parts
  return {
    headings: Array.from(table.tHead.rows[table.tHead.rows.length - 1].cells, cell => cell.getAttribute('scope')),
    caption: table.caption ? table.caption.textContent : '',
    rows: Array.from(table.tBodies[0].rows, texts),
    totals: table.tFoot ? Array.from(table.tFoot.rows, texts) : [],
    items: charts.length ? charts.flatMap(items) : null,
    charts: charts.map(chart => ({
      role: chart.getAttribute('role'),
      labels: (chart.getAttribute('aria-labelledby') || '').split(' ')
        .map(id => { const e = document.getElementById(id); return e ? e.tagName + ':' + e.textContent : ''; }),
    })),
    scripts: document.scripts.length,
  };
})()""" % ITEMS

# The bars of a standalone chart.
READ_CHART = """(() => { %s
  const chart = document.documentElement;
  return {root: chart.localName, role: chart.getAttribute('role'), items: items(chart)};
})()""" % ITEMS


def csv_rows(text):
    rows = list(csv.reader(io.StringIO(text, newline="")))
    return rows[1:]


def check_proportions(items, rows, up, what):
    """Each bar (or column) and each of its two parts as long as its dollars, on one scale."""
    dollars = {row[0]: (float(row[2]), float(row[4]), float(row[6])) for row in rows}
    lengths = [(item["label"],) + tuple(item["column" if up else "bar"]) for item in items]
    assert [label for label, _, _ in lengths] == [row[0] for row in rows], (what, "the table's order")
    largest = max(lengths, key=lambda entry: dollars[entry[0]][2])
    if dollars[largest[0]][2] == 0:
        assert all(a == 0 and b == 0 for _, a, b in lengths), what
        return
    scale = (largest[1] + largest[2]) / dollars[largest[0]][2]  # pixels a dollar
    assert scale > 1, (what, scale)
    for label, first, second in lengths:
        class1, class2, total = dollars[label]
        for length, amount in ((first + second, total), (first, class1), (second, class2)):
            assert abs(length - amount * scale) <= 0.5, (what, label, length, amount, scale)


def test_each_page_holds_the_numbers_of_the_csv_and_bars_as_long_as_their_dollars(p):
    fixture = p.scratch(fixture=True)
    page = BROWSER.new_page()
    page.view(1280)
    for number, (words, up) in enumerate(KINDS):
        name = "page%d.html" % number
        written = p.run(["-o", name] + words, fixture)
        assert written.status in (0, 1) and written.out == b"", (words, written)
        expected = csv_rows(p.run(["-f", "csv"] + words, fixture).out.decode("utf-8"))
        url = (fixture / name).as_uri()
        page.load(url)
        seen = page.evaluate(READ_PAGE)
        assert page.requests == [url], (words, page.requests)
        assert page.messages == [], (words, page.messages)
        assert seen["scripts"] == 0 and seen["caption"], words
        assert set(seen["headings"]) == {"col"}, (words, seen["headings"])
        if words[0] == "records":
            assert seen["rows"] == expected and seen["totals"] == [] and seen["items"] is None, words
            continue
        assert seen["rows"] + seen["totals"] == expected, (words, seen["rows"], expected)
        for part, chart in enumerate(seen["charts"]):
            assert chart["role"] == "img", words
            title, description = chart["labels"]
            assert title.startswith("title:Dollars by ") and description.startswith("desc:"), chart
            assert description.startswith("desc:A " if part == 0 else "desc:The chart goes on"), chart
        assert (len(seen["charts"]) > 1) == (len(seen["items"]) > 30), (words, len(seen["charts"]))
        check_proportions(seen["items"], seen["rows"], up, words)
        # The chart alone, as a document of its own: the same bars.
        picture = "chart%d.svg" % number
        assert p.run(["-o", picture] + words, fixture).status in (0, 1)
        url = (fixture / picture).as_uri()
        page.load(url)
        alone = page.evaluate(READ_CHART)
        assert page.requests == [url] and page.messages == [], (words, page.requests, page.messages)
        assert alone["root"] == "svg" and alone["role"] == "img", (words, alone)
        check_proportions(alone["items"], seen["rows"], up, words + ["-f", "svg"])


# Every table of a page, its rows (body and foot) as texts, and the chart's bars, with where the
# limit's mark stands beside the axis, in screen pixels.
READ_TABLES = """(() => { %s
  const texts = row => Array.from(row.cells, cell => cell.textContent);
  const chart = document.querySelector('svg.tollix-chart') || document.documentElement;
  const left = selector => { const e = chart.querySelector(selector); return e ? e.getBoundingClientRect().left : null; };
  return {
    tables: Array.from(document.querySelectorAll('table'), table => ({
      scopes: Array.from(table.tHead.rows[table.tHead.rows.length - 1].cells, cell => cell.getAttribute('scope')),
      caption: table.caption ? table.caption.textContent : '',
      rows: Array.from(table.tBodies[0].rows, texts).concat(table.tFoot ? Array.from(table.tFoot.rows, texts) : []),
    })),
    items: items(chart),
    role: chart.getAttribute('role'),
    axis: left('line.axis'),
    mark: left('line.mark'),
    scripts: document.scripts.length,
  };
})()""" % ITEMS

PLANS = """[[plan]]
name = "Flat & fee"
monthly_fee = 9.95
included_hours = 1
rates = [{ baud = "other", dollars_an_hour = 6 }]

[[plan]]
name = "Per <minute>"
increment_minutes = 1
cycle_day = 15
rates = [{ baud = "other", dollars_an_hour = 9 }, { baud = 2400, dollars_an_hour = 4.5, from = 1994-02-01 }]
"""


def sections(text):
    """The tables of a CSV that holds more than one, blank lines between them, each without its header."""
    return [csv_rows(part + "\n") for part in text.rstrip("\n").split("\n\n")]


def near(length, amount, scale, what):
    assert abs(length - amount * scale) <= 0.5, (what, length, amount, scale)


def check_forecast(seen, tables, what):
    """The figures' table holds the CSV's values, the forums' table its lines (a page); the bar of
    the dollars so far, the bar at this pace in two parts, and the limit's mark on one scale."""
    figures = tables[0][0]
    if seen["tables"]:
        assert [row[1] for row in seen["tables"][0]["rows"]] == figures, (what, seen["tables"][0]["rows"], figures)
        assert [table["rows"] for table in seen["tables"][1:]] == tables[1:], (what, seen["tables"], tables)
    so_far, projected = float(figures[4]), float(figures[5])
    bars = {item["label"]: item["bar"] for item in seen["items"]}
    assert list(bars) == ["So far", "At this pace"], (what, bars)
    scale = sum(bars["At this pace"]) / projected
    assert scale > 1, (what, scale)
    near(sum(bars["So far"]), so_far, scale, what)
    near(bars["At this pace"][0], so_far, scale, what)
    return scale


def check_plans(seen, tables, what):
    """The lines' table holds the CSV's rows, the cycles' table its cycles; a bar a plan in the
    table's order, its fees and its time each as long as its dollars."""
    if seen["tables"]:
        assert [table["rows"] for table in seen["tables"]] == tables, (what, seen["tables"], tables)
    lines = tables[0]
    assert [item["label"] for item in seen["items"]] == [row[0] for row in lines], (what, "the table's order")
    largest = max(range(len(lines)), key=lambda i: float(lines[i][4]))
    scale = sum(seen["items"][largest]["bar"]) / float(lines[largest][4])
    assert scale > 1, (what, scale)
    for item, row in zip(seen["items"], lines):
        fees, dollars = float(row[3]), float(row[4])
        near(item["bar"][0], fees, scale, (what, row[0]))
        near(item["bar"][1], dollars - fees, scale, (what, row[0]))
    return scale


def test_the_forecast_and_the_plans_hold_the_numbers_of_the_csv_and_bars_as_long_as_their_dollars(p):
    fixture = p.scratch({"plans.toml": PLANS}, fixture=True)
    page = BROWSER.new_page()
    page.view(1280)
    kinds = [
        (["forecast", "--today=1994-03-15", "--limit=20", "--by-forum"], check_forecast, 20),
        (["forecast", "--today=1994-03-15", "--limit=10"], check_forecast, 10),
        (["forecast", "--today=1994-03-31", "--cycle-day=14"], check_forecast, None),
        (["plans", "plans.toml"], check_plans, None),
        (["plans", "plans.toml", "1994-02", "--by-cycle"], check_plans, None),
        (["plans", "plans.toml", "--by-cycle", "--rate2=30"], check_plans, None),
    ]
    for number, (words, check, limit) in enumerate(kinds):
        for format in ("html", "svg"):
            name = "result%d.%s" % (number, format)
            written = p.run(["-o", name] + words, fixture)
            assert written.status in (0, 1, 6) and written.out == b"", (words, written)
            tables = sections(p.run(["-f", "csv"] + words, fixture).out.decode("utf-8"))
            url = (fixture / name).as_uri()
            page.load(url)
            seen = page.evaluate(READ_TABLES)
            assert page.requests == [url], (words, page.requests)
            assert page.messages == [], (words, page.messages)
            assert seen["scripts"] == 0 and seen["role"] == "img", (words, seen)
            if format == "html":
                assert all(t["caption"] and set(t["scopes"]) == {"col"} for t in seen["tables"]), (words, seen)
            else:
                assert seen["tables"] == [], words
            scale = check(seen, tables, words + [format])
            if limit is not None:
                near(seen["mark"] - seen["axis"], limit, scale, (words, format, "the limit's mark"))
            else:
                assert seen["mark"] is None, (words, format)


def test_the_instruments_see_a_fetch_and_a_refusal(p):
    """A page that asks for a file is seen fetching it; the same under the pages' policy is seen
    refused on the console: the checks above can fail."""
    here = p.scratch({"style.css": "p{color:red}", "dot.png": b"\x89PNG"})
    page_text = p.run(["-f", "html", "forums"], p.scratch()).out.decode()
    (here / "open.html").write_text("<!DOCTYPE html><link rel=stylesheet href=style.css><p>x</p>")
    (here / "closed.html").write_text(page_text.replace("</main>", "<img src=\"dot.png\" alt=\"\"/></main>"))
    page = BROWSER.new_page()
    page.load((here / "open.html").as_uri())
    assert (here / "style.css").as_uri() in page.requests, page.requests
    page.load((here / "closed.html").as_uri())
    assert any(level == "error" and "Content Security Policy" in text for level, text in page.messages), \
        page.messages


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", data[:16]
    return struct.unpack(">II", data[16:24])


def colours_of(page, data):
    """How many colours the picture has (up to 64), and the colour of its top left pixel, as the
    browser decodes it on a blank page of its own."""
    blank = BROWSER.new_page()
    blank.load("about:blank")
    found = blank.call("Runtime.evaluate", {"awaitPromise": True, "returnByValue": True, "expression": """
      (async () => {
        const picture = new Image();
        picture.src = 'data:image/png;base64,%s';
        await picture.decode();
        const canvas = document.createElement('canvas');
        canvas.width = picture.width;
        canvas.height = picture.height;
        const context = canvas.getContext('2d');
        context.drawImage(picture, 0, 0);
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
        const seen = new Set();
        for (let i = 0; i < pixels.length && seen.size < 64; i += 4) {
          seen.add(pixels[i] * 65536 + pixels[i + 1] * 256 + pixels[i + 2]);
        }
        return {colours: seen.size, corner: [pixels[0], pixels[1], pixels[2]]};
      })()""" % base64.b64encode(data).decode()})
    blank.call("Page.close")
    return found["result"]["value"]


def pictures_directory(p):
    named = os.environ.get("TOLLIX_TEST_PICTURES")
    if named:
        pathlib.Path(named).mkdir(parents=True, exist_ok=True)
        return pathlib.Path(named)
    return p.scratch()


def test_pictures_at_two_widths_in_both_schemes_and_prints_on_a4_and_letter(p):
    samples = p.scratch()
    for log in (ROOT / "examples").glob("AUTOSIG.*"):
        shutil.copy(log, samples)
    fixture = p.scratch(fixture=True)
    keep = pictures_directory(p)
    (fixture / "plans.toml").write_text(PLANS)
    pages = [("forums-mar", samples, ["forums", "mar"]), ("months", samples, ["months", "--limit=200"]),
             ("records-feb", fixture, ["records", "feb"]),
             ("forecast-mar-15", fixture, ["forecast", "--today=1994-03-15", "--limit=20", "--by-forum"]),
             ("plans", fixture, ["plans", "plans.toml", "--by-cycle"])]
    page = BROWSER.new_page()
    for name, directory, words in pages:
        assert p.run(["-o", name + ".html"] + words, directory).status in (0, 1, 6)
        page.load((directory / (name + ".html")).as_uri())
        for width, dark in ((1280, False), (390, False), (390, True), (1280, True)):
            picture = page.screenshot(width, dark=dark)
            wide = page.evaluate("document.documentElement.scrollWidth")
            assert wide <= width, (name, width, "the page scrolls sideways", wide)
            if width == 1280:
                table = page.evaluate("(w => [w.scrollWidth, w.clientWidth])(document.querySelector('.table-wrap'))")
                assert table[0] <= table[1], (name, "the table scrolls sideways on a desktop", table)
            assert png_size(picture)[0] == width, (name, width)
            looks = colours_of(page, picture)
            assert looks["colours"] > 8, (name, width, dark, looks)
            assert (sum(looks["corner"]) < 150) == dark, (name, dark, looks["corner"])
            (keep / ("%s-%d%s.png" % (name, width, "-dark" if dark else ""))).write_bytes(picture)
        for paper, size in (("a4", (8.27, 11.69)), ("letter", (8.5, 11))):
            printed = page.pdf(*size)
            assert printed.startswith(b"%PDF-") and len(printed) > 20000, (name, paper, len(printed))
            pages = len(re.findall(rb"/Type\s*/Page(?![a-z])", printed))
            assert pages >= 1 and re.search(rb"/Count %d\b" % pages, printed), (name, paper, pages)
            (keep / ("%s-%s.pdf" % (name, paper))).write_bytes(printed)
        # On paper the page is light, whatever scheme the reader's screen has.
        page.view(1280, dark=True, media="print")
        paper = page.evaluate("[getComputedStyle(document.body).backgroundColor, getComputedStyle("
                              "document.querySelector('h1')).color, document.querySelector('.tollix-chart .bg') ? "
                              "getComputedStyle(document.querySelector('.tollix-chart .bg')).fill : 'rgb(255, 255, 255)']")
        assert paper == ["rgb(255, 255, 255)", "rgb(0, 0, 0)", "rgb(255, 255, 255)"], (name, paper)
    assert page.messages == [], page.messages
    # The picture of the README: the March report as a desktop shows it, light.
    page.load((samples / "forums-mar.html").as_uri())
    (keep / "report.png").write_bytes(page.screenshot(1280))
    print("    pictures and prints in %s" % keep)


if __name__ == "__main__":
    chromium = find_chromium()
    if chromium is None:
        print("no chromium on the PATH and no TOLLIX_CHROMIUM: the browser test is skipped "
              "(apt-get install chromium)")
        sys.exit(77)
    BROWSER = Chromium(chromium)
    try:
        run_tests(globals())
    finally:
        BROWSER.close()
