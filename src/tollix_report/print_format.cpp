// The print format: the bytes the print offer appends to "TOLLIX.PRN", code page 437 as they are.
#include "tollix_report/report_formats.h"
#include "reports/printout.h"

namespace tollix {

std::string PrintReportBytes(const FormatInput& input) { return PrintJob(input.report, input.texts); }

}  // namespace tollix
