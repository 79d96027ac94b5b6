// What a report is called and where that stands: its period label, row 2 of its screen, the
// print title and the printed heading, and the column heading its kind takes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/report.h"
#include "model/shell_texts.h"

namespace tollix {

// The label of the period asked: "YEAR" for the year reports, the month's name, the month's name
// and the day right-aligned in three ("JAN   5"), "MM-DD-YYYY TO MM-DD-YYYY", or a cycle's first
// and last days, "MM-DD TO MM-DD" (the month's name for a cycle that starts on the 1st).
std::string PeriodLabel(const ReportRequest& request, const std::array<std::string, 13>& monthNames);

// Row 2 of the report's screen: the label of a month, a day, a period or a cycle; nothing for the
// years.
std::string_view ScreenLabel(const Report& report);

// The print title line with the label in columns 65 to 73 (a period, too long for them, is
// "PERIOD" there, and a cycle "CYCLE"); the line keeps its length.
std::string PrintTitle(const Report& report, std::string_view titleLine);

// The printed heading's second line: the whole label of a period or a cycle, which the title has
// no room for; empty for the others.
std::string_view PrintedLabelLine(const Report& report);

// The column heading of the report's kind: "Forum ..." or "Month ...".
const std::string& ColumnHeading(const ShellTexts& texts, ReportKind kind);

}  // namespace tollix
