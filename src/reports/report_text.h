// The number columns of a report line: minutes with one decimal and dollars to the cent.
#pragma once

#include <cstdint>
#include <string>

#include "model/report_lines.h"

namespace tollix {

// 7 characters from tenths of a minute: whole minutes right-aligned in five places, ".", the
// tenths digit; blanks for 0 or less, and "*" throughout for 100,000.0 minutes or more.
std::string MinutesField(int64_t tenths);
// 8 characters from ten-thousandths of a dollar, rounded to the cent (half a cent up): whole
// dollars right-aligned in five places, ".", two digits; blanks for 0 or less, and "*"
// throughout from $99,999.995 on.
std::string DollarField(int64_t cost);
// The 69-character text of a report line: its name, then the minutes and dollars of class 1,
// class 2 and the total.
std::string FormatReportLine(const ReportLine& line);

}  // namespace tollix
