// The printed report: the bytes that the print offer sends to the printer device.
#pragma once

#include <string>

#include "model/report.h"
#include "model/shell_texts.h"

namespace tollix {

// The bytes of the whole print job: pages of a five-line heading (the print title with the
// report's label, its label line, the baud and column headings, the rule) and up to 45 lines,
// each indented by four blanks, then a blank line, the totals line and a form feed line.
std::string PrintJob(const Report& report, const ShellTexts& texts);

}  // namespace tollix
