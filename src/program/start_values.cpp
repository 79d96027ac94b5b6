// The print title line.
#include "program/start_values.h"

#include <cstdio>
#include <string>

namespace tollix {

// Builds the print heading. The default title gives 10 + 15 + 14 = 39 characters, which resize
// pads with blanks to 75.
void FillPrintTitle(ShellTexts& texts, SystemInfo& system) {
  const CalendarDate today = system.Today();
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", today.month % 100, today.day % 100, today.year % 10000);
  std::string title = std::string(date) + std::string(15, ' ') + texts.titleText;
  title.resize(75, ' ');
  texts.headingLines[heading::kPrintTitle] = title;
}

}  // namespace tollix
