// The forecast and the comparison of plans as one run of tollix-report makes them over its input:
// what they write, the lines for standard error, and the status.
#pragma once

#include "tollix_report/report_input.h"
#include "tollix_report/report_options.h"
#include "tollix_report/report_run.h"

namespace tollix {

inline constexpr int kRunOverAtThisPace = 6;  // forecast: only the projection is over the limit

// The forecast of the cycle that holds --today (else the system's date), in the format asked.
// Status 1 when the dollars so far are over the limit, kRunOverAtThisPace when only the
// projection is (each with its line for standard error), else as the reading leaves it.
RunOutput RunForecast(const ReportInput& input, const ReportCommandLine& request);

// The records of the period asked (all of them without one) priced under each plan of the
// request's plans and under the setups of the input, in the format asked; a note for the records
// of no calendar day, which no line holds.
RunOutput RunPlans(const ReportInput& input, const ReportCommandLine& request);

}  // namespace tollix
