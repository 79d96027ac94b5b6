// The SVG format: the chart of a built report's page alone, as a standalone SVG document.
#include "tollix_report/report_formats.h"
#include "tollix_report/report_page.h"

namespace tollix {

std::string SvgReport(const FormatInput& input) { return SvgDocument(*ReportPage(input).chart); }

}  // namespace tollix
