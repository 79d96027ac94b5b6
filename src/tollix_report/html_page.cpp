// A page's content as one self-contained HTML page: its facts, its chart and its table, styled for
// the screen in light and dark, and for print on A4 and Letter.
#include "tollix_report/markup.h"
#include "tollix_report/page.h"

namespace tollix {

namespace {

// Nothing may be loaded or run: no script, image, font, frame or connection of any kind; the
// page's own styles (the style elements) are allowed, as a meta element can allow them.
constexpr const char* kPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";

// No character of the styles may need escaping in XML (no "<" or "&"), so that the page stays
// well-formed XML as well as HTML.
constexpr const char* kPageStyle =
    ":root{color-scheme:light dark;--fg:#1f2328;--muted:#59636e;--bg:#f6f8fa;--card:#ffffff;"
    "--line:#d0d7de;--stripe:#f6f8fa;--head:#eaeef2;--note:#fff8c5;--note-line:#d4a72c}"
    "@media screen and (prefers-color-scheme:dark){:root{--fg:#e6edf3;--muted:#9198a1;--bg:#0d1117;--card:#161b22;"
    "--line:#30363d;--stripe:#1c2128;--head:#21262d;--note:#3b2e0a;--note-line:#9e6a03}}"
    "*{box-sizing:border-box}"
    "body{margin:0;background:var(--bg);color:var(--fg);"
    "font:15px/1.45 system-ui,-apple-system,'Segoe UI',Roboto,'DejaVu Sans',sans-serif}"
    "main{max-width:1240px;margin:0 auto;padding:24px 20px 32px}"
    "h1{font-size:1.6rem;line-height:1.2;margin:0 0 4px}"
    ".made{color:var(--muted);margin:0 0 16px}"
    ".facts{display:grid;grid-template-columns:repeat(auto-fill,minmax(160px,1fr));gap:10px 24px;"
    "margin:0 0 16px;padding:12px 16px;background:var(--card);border:1px solid var(--line);border-radius:8px}"
    ".facts dt{font-size:.75rem;font-weight:600;letter-spacing:.04em;text-transform:uppercase;color:var(--muted)}"
    ".facts dd{margin:0;overflow-wrap:anywhere}.facts .long{grid-column:span 2}"
    ".note{margin:0 0 16px;padding:10px 14px;background:var(--note);border-left:4px solid var(--note-line);"
    "border-radius:4px}"
    ".report{display:grid;grid-template-columns:minmax(0,1fr);gap:20px;align-items:start}"
    "@media (min-width:1100px){.with-chart{grid-template-columns:minmax(0,560px) minmax(0,1fr)}}"
    ".report:not(.with-chart) .table-wrap{width:fit-content;max-width:100%}"
    "figure{margin:0}"
    ".tollix-chart{display:block;width:100%;max-width:560px;height:auto}"
    ".tollix-chart + .tollix-chart{margin-top:8px}"
    ".table-wrap{position:relative;overflow-x:auto;background:var(--card);border:1px solid var(--line);border-radius:8px}"
    "table{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums}"
    "caption{caption-side:top;text-align:left;padding:10px 12px;color:var(--muted);font-size:.9rem}"
    "th,td{padding:4px 10px;border-bottom:1px solid var(--line);white-space:nowrap}"
    "thead th,thead td{background:var(--head);font-weight:600}"
    ".narrow{display:none}"
    "thead th[scope=colgroup]{text-align:center;border-bottom:0}"
    "th[scope=col]{text-align:left}"
    "th[scope=col].n,td.n{text-align:right}"
    "th[scope=row]{text-align:left;font-weight:500}"
    ".name{font-family:ui-monospace,'DejaVu Sans Mono',Menlo,Consolas,monospace}"
    "tbody tr:nth-child(even){background:var(--stripe)}"
    "tfoot th,tfoot td,tfoot th[scope=row]{font-weight:700;border-top:2px solid var(--fg);border-bottom:0}"
    // A narrow screen: short column headings, smaller figures, and the names kept in sight
    // when the table is wider than the screen and is scrolled sideways.
    "@media (max-width:600px){main{padding:14px 5px 24px}h1{font-size:1.3rem}"
    ".facts{grid-template-columns:repeat(auto-fill,minmax(150px,1fr));padding:10px 12px;font-size:14px}"
    "table{font-size:12px}th,td{padding:3px 2.5px}"
    "caption{padding:8px;position:sticky;left:0;max-width:calc(100vw - 12px)}"
    ".wide{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap}"
    ".narrow{display:inline}"
    "th[scope=row],thead tr:last-child th:first-child{position:sticky;left:0;background:var(--card)}"
    "tbody tr:nth-child(even) th{background:var(--stripe)}thead tr:last-child th:first-child{background:var(--head)}}"
    "@page{margin:14mm 12mm}"
    "@media print{:root{--fg:#000000;--muted:#444444;--bg:#ffffff;--card:#ffffff;--line:#b8b8b8;"
    "--stripe:#f2f2f2;--head:#e6e6e6;--note:#ffffff;--note-line:#000000}"
    "*{-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "body{font-size:10pt}main{max-width:none;padding:0}"
    ".facts{border:0;padding:0;grid-template-columns:repeat(3,1fr)}"
    ".report{display:block}"
    "figure{margin:0 0 6mm}.tollix-chart{break-inside:avoid}"
    ".tollix-chart{max-width:125mm;max-height:200mm}"
    ".table-wrap{overflow:visible;border:0;border-radius:0}"
    "h1{break-after:avoid}caption{break-after:avoid}"
    "tr{break-inside:avoid}thead{display:table-header-group}tfoot{display:table-row-group}}";

// The tables after the first take the whole width, below the chart and the first table (given
// only to the pages that have such tables).
constexpr const char* kMoreTablesStyle = ".report .more{grid-column:1/-1}";

constexpr size_t kLongFact = 48;

void AppendTable(std::string& html, const PageTable& table, bool more = false) {
  html += std::string(more ? "<div class=\"table-wrap more\">" : "<div class=\"table-wrap\">") + "<table>\n<caption>" + Markup(table.caption) + "</caption>\n<thead>\n";
  if (!table.groups.empty()) {
    html += "<tr>";
    for (const PageColumnGroup& group : table.groups) {
      const std::string span = std::to_string(group.span);
      if (group.heading.empty()) {
        html += "<td colspan=\"" + span + "\"></td>";
      } else {
        html += "<th scope=\"colgroup\" colspan=\"" + span + "\">" + Markup(group.heading) + "</th>";
      }
    }
    html += "</tr>\n";
  }
  html += "<tr>";
  for (const PageColumn& column : table.columns) {
    html += std::string("<th scope=\"col\"") + (column.number ? " class=\"n\"" : "") + ">";
    if (column.narrowHeading.empty()) {
      html += Markup(column.heading);
    } else {
      // The whole heading stays for screen readers; the short one is only for the eye.
      html += "<span class=\"wide\">" + Markup(column.heading) + "</span><span class=\"narrow\" aria-hidden=\"true\">" +
              Markup(column.narrowHeading) + "</span>";
    }
    html += "</th>";
  }
  html += "</tr>\n</thead>\n";
  const auto appendRow = [&](const std::vector<std::string>& cells) {
    html += "<tr>";
    for (size_t c = 0; c < cells.size(); ++c) {
      const bool number = c < table.columns.size() && table.columns[c].number;
      const std::string look = number ? " class=\"n\"" : (c == 0 && table.rowHeadings ? " class=\"name\"" : "");
      if (c == 0 && table.rowHeadings) {
        html += "<th scope=\"row\"" + look + ">" + Markup(cells[c]) + "</th>";
      } else {
        html += "<td" + look + ">" + Markup(cells[c]) + "</td>";
      }
    }
    html += "</tr>\n";
  };
  html += "<tbody>\n";
  for (const std::vector<std::string>& row : table.rows) appendRow(row);
  html += "</tbody>\n";
  if (!table.totals.empty()) {
    html += "<tfoot>\n";
    appendRow(table.totals);
    html += "</tfoot>\n";
  }
  html += "</table></div>\n";
}

}  // namespace

std::string HtmlPage(const PageContent& page) {
  std::string html;
  html.reserve(16384 + page.table.rows.size() * 160);
  html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n";
  html += "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  html += kPolicy;
  html += "\"/>\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n";
  html += "<meta name=\"color-scheme\" content=\"light dark\"/>\n";
  html += "<title>" + Markup(page.title) + "</title>\n<style>";
  html += kPageStyle;
  if (!page.moreTables.empty()) html += kMoreTablesStyle;
  html += "</style>\n</head>\n<body>\n<main>\n<h1>" + Markup(page.heading) + "</h1>\n";
  if (!page.dateLine.empty()) html += "<p class=\"made\">" + Markup(page.dateLine) + "</p>\n";
  for (const std::string& note : page.notes) html += "<p class=\"note\" role=\"note\">" + Markup(note) + "</p>\n";
  html += "<dl class=\"facts\">\n";
  for (const PageFact& fact : page.facts) {
    // A long fact (a list of lines over the limit) takes two columns of the grid.
    html += std::string(fact.value.size() > kLongFact ? "<div class=\"long\">" : "<div>") + "<dt>" +
            Markup(fact.term) + "</dt><dd>" + Markup(fact.value) + "</dd></div>\n";
  }
  html += page.chart ? "</dl>\n<div class=\"report with-chart\">\n" : "</dl>\n<div class=\"report\">\n";
  if (page.chart) {
    html += "<figure>";
    for (const std::string& part : SvgChartParts(*page.chart)) html += part;
    html += "</figure>\n";
  }
  AppendTable(html, page.table);
  for (const PageTable& table : page.moreTables) AppendTable(html, table, true);
  html += "</div>\n</main>\n</body>\n</html>\n";
  return html;
}

}  // namespace tollix
