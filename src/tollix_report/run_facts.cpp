// The run's facts as texts of the pages and the outputs.
#include "tollix_report/run_facts.h"

#include "tollix_report/report_values.h"

namespace tollix {

namespace {

// A rate of thousandths of a dollar an hour: "$12.80 an hour", "$12.805 an hour".
std::string RateWords(int32_t thousandths) {
  if (thousandths < 0) return "$0.00 an hour (the setup's rate is below 0)";
  std::string text = std::to_string(thousandths / 1000) + ".";
  const int32_t fraction = thousandths % 1000;
  text += static_cast<char>('0' + fraction / 100);
  text += static_cast<char>('0' + fraction / 10 % 10);
  if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  return "$" + text + " an hour";
}

std::string BaudWords(int16_t baud) { return std::to_string(static_cast<uint16_t>(baud)); }

}  // namespace

std::string DayWords(const CivilDate& date) {
  const std::string digits = DateDigits(date);
  return digits.substr(4, 2) + "-" + digits.substr(6, 2) + "-" + digits.substr(0, 4);
}

std::string SignedCentsText(int64_t cents) {
  const uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  digits.insert(digits.size() - 2, 1, '.');
  return cents < 0 ? "-" + digits : digits;
}

std::string DollarsOfCents(int64_t cents) {
  const std::string text = SignedCentsText(cents);
  return cents < 0 ? "-$" + text.substr(1) : "$" + text;
}

std::vector<PageFact> SetupPageFacts(const RunFacts& facts) {
  const SetupState& setup = facts.setup;
  std::string free;
  for (const Name8& forum : setup.freeForums) {
    const std::string name = NameText(forum);
    if (name.empty()) continue;  // an entry of eight blanks sets no forum free
    free += (free.empty() ? "" : ", ") + name;
  }
  return {
      {"Class 1", BaudWords(setup.baud1) + " baud at " + RateWords(setup.rate1)},
      {"Class 2", BaudWords(setup.baud2) + " and every other baud at " + RateWords(setup.rate2)},
      {"Free forums", free.empty() ? "none" : free},
      {"Records read", std::to_string(facts.recordCount) + " (at most " + std::to_string(facts.recordLimit) + ")"},
  };
}

std::vector<std::string> ReadingPageNotes(const RunFacts& facts) {
  std::vector<std::string> notes;
  for (const std::string& cause : facts.incomplete) notes.push_back("The logs were not read whole: " + cause + ".");
  return notes;
}

std::string MadeOnLine(const ShellTexts& texts) {
  std::string date = texts.headingLines[heading::kPrintTitle].substr(0, 10);
  while (!date.empty() && date.back() == ' ') date.pop_back();
  return date.empty() ? std::string() : "Made on " + date;
}

}  // namespace tollix
