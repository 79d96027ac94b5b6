// What a report is called and where that stands: its period label, row 2 of its screen, the
// print title and the printed heading, and the column heading its kind takes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/report.h"
#include "model/shell_texts.h"

namespace tollix {

// The label of the period asked: "YEAR" for the reports of every record, the month's name, the
// month's name and the day right-aligned in three ("JAN   5"), a cycle's first and last days,
// "MM-DD TO MM-DD" (the month's name for a cycle that starts on the 1st), and for a period as it
// was named: "1994", "MAR 1994", "03-15-1994", or "MM-DD-YYYY TO MM-DD-YYYY".
std::string PeriodLabel(const ReportRequest& request, const std::array<std::string, 13>& monthNames);

// Row 2 of the report's screen: the label of a month, a day, a period or a cycle; nothing for the
// reports of every record.
std::string_view ScreenLabel(const Report& report);

// The print title line with the label in columns 65 to 73 (a label too long for them is "PERIOD"
// there, or for a billing cycle "CYCLE"); the line keeps its length.
std::string PrintTitle(const Report& report, std::string_view titleLine);

// The printed heading's second line: the whole of a label that the title has no room for; empty
// for the others.
std::string_view PrintedLabelLine(const Report& report);

// The column heading of the report's kind: "Forum ...", "Month ..." or "Year ...".
const std::string& ColumnHeading(const ShellTexts& texts, ReportKind kind);

}  // namespace tollix
