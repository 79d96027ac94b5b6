// PLACEHOLDER until the reports land.
#include "reports/pricing.h"
namespace tollix {
void ClearReportLines(ReportState&) {}
void AddUsage(ProgramState&, int, int) {}
}  // namespace tollix
