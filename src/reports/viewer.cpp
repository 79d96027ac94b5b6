// PLACEHOLDER until the reports land.
#include "reports/viewer.h"
namespace tollix {
std::string FormatReportLine(const ReportLine&) { return std::string(69, ' '); }
void ShowReport(ProgramState&) {}
void PrintReport(ProgramState&) {}
}  // namespace tollix
