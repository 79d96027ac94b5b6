// The HTML format: a built report, or the record listing, as one self-contained page.
#include "tollix_report/report_formats.h"
#include "tollix_report/report_page.h"

namespace tollix {

std::string HtmlReport(const FormatInput& input) { return HtmlPage(ReportPage(input)); }

std::string HtmlRecords(const FormatInput& input) { return HtmlPage(RecordsPage(input)); }

}  // namespace tollix
