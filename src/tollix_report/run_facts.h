// What a run tells beside its result, in every format of the forecast and of the plans: the setup
// that priced the records, the records read, why the logs were not read whole, and the date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "model/setup.h"
#include "model/shell_texts.h"
#include "tollix_report/page.h"
#include "tollix_report/report_input.h"

namespace tollix {

struct RunFacts {
  const SetupState& setup;  // the setup the records were priced at (with several directories, the first's)
  const ShellTexts& texts;  // the print title line (its date), the month names, the report headings
  size_t recordCount = 0;   // the records read
  int16_t recordLimit = 0;  // the store's limit
  std::span<const std::string> incomplete{};  // why the logs were not read whole; empty when they were
  std::span<const ReportSource> sources{};     // two or more directories: each of them; else empty
};

// "03-15-1994", as the program's labels write a day.
std::string DayWords(const CivilDate& date);
// The same with the dollar sign, for a person: "$150.00", "-$5.00".
std::string DollarsOfCents(int64_t cents);

// The page's facts of the setup: the two classes, the free forums and the records read; with
// several directories, what each one gave and, where it prices otherwise, its own setup.
std::vector<PageFact> SetupPageFacts(const SetupState& setup, size_t recordCount, int16_t recordLimit,
                                     std::span<const ReportSource> sources);
std::vector<PageFact> SetupPageFacts(const RunFacts& facts);
// Each cause of a reading that was not whole, as a note the page shows first.
std::vector<std::string> ReadingPageNotes(std::span<const std::string> incomplete);
// "Made on 03-15-1994": the date the print title line begins with; empty without one.
std::string MadeOnLine(const ShellTexts& texts);

}  // namespace tollix
