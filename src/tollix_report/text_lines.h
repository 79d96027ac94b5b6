// A built report's lines as its text format shows them, for the outputs that hold such a report.
#pragma once

#include <string>

#include "model/report.h"
#include "model/shell_texts.h"

namespace tollix {

// The period label (when the screen shows one), the three heading lines, the lines (every line
// of the report with zeros) and the totals line as on the screen: in UTF-8, trailing blanks cut,
// LF line ends.
std::string TextReportLines(const Report& report, const ShellTexts& texts, bool zeros);

}  // namespace tollix
