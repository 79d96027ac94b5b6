// One report format from a request.
#include "export/report_output.h"

#include "export/data_formats.h"
#include "export/text_format.h"

namespace tollix {

// Hands the built state to one format's writer; only JSON also gets the request and
// outcome.limitReached, only the chart `look`.
std::string FormatReport(const ProgramState& state, const ReportRequest& request, const LoadOutcome& outcome,
                         const ChartLook& look) {
  switch (request.format) {
    case ReportFormat::Print: return PrintReportBytes(state);
    case ReportFormat::Csv: return CsvReport(state);
    case ReportFormat::Json: return JsonReport(state, ReportFacts{request, outcome.limitReached});
    case ReportFormat::Chart: return ChartReport(state, look);
    // Leaves the switch, so a value matching no case also gets text.
    case ReportFormat::Text: break;
  }
  return TextReport(state);
}

}  // namespace tollix
