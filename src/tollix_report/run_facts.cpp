// The run's facts as texts of the pages and the outputs.
#include "tollix_report/run_facts.h"

#include "base/escaped_text.h"
#include "tollix_report/report_values.h"

namespace tollix {

namespace {

// A rate of thousandths of a dollar an hour: "$12.80 an hour", "$12.805 an hour".
std::string RateWords(int32_t thousandths) {
  // A negative rate would make the remainder below negative too and spoil the digits built from
  // it, so it gets fixed words instead.
  if (thousandths < 0) return "$0.00 an hour (the setup's rate is below 0)";
  std::string text = std::to_string(thousandths / 1000) + ".";
  // The remainder is written digit by digit so that its leading zeros stay: 12050 has the
  // remainder 50, which gives 0 and 5 and so "12.05".
  const int32_t fraction = thousandths % 1000;
  text += static_cast<char>('0' + fraction / 100);
  text += static_cast<char>('0' + fraction / 10 % 10);
  // Two decimals are always written and the third only when it is not zero: 12800 reads "12.80",
  // 12805 reads "12.805".
  if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  return "$" + text + " an hour";
}

std::string FreeWords(const SetupState& setup) {
  std::string free;
  for (const Name8& forum : setup.freeForums) {
    const std::string name = NameText(forum);
    if (name.empty()) continue;  // an entry of eight blanks sets no forum free
    free += (free.empty() ? "" : ", ") + name;
  }
  // A list of blank entries alone also ends here as "none", since those add nothing to the text.
  return free.empty() ? "none" : free;
}

// One directory of several: what was read there, what of it was counted once, and its setup
// when it prices otherwise than the first directory's.
std::string SourceWords(const ReportSource& source, const SetupState& first) {
  std::string words = Counted(source.records, "record", "records") +
                      " read (at most " + std::to_string(source.recordLimit) + ")";
  if (source.countedOnce > 0) {
    words += ", " + std::to_string(source.countedOnce) + " of them also in an earlier directory, counted once";
  }
  // Prices like the first directory's are left out, as the page's class and free forum facts
  // already show them.
  if (!PricesAlike(source.setup, first)) {
    words += "; priced at its own setup: class 1 " + BaudText(source.setup.baud1) + " baud at " +
             RateWords(source.setup.rate1) + ", class 2 every other baud at " + RateWords(source.setup.rate2) +
             ", free forums " + FreeWords(source.setup);
  }
  return words;
}

}  // namespace


std::string DayWords(const CivilDate& date) {
  // The digits run year, month, day: "19940315" is cut into 03, 15 and 1994.
  const std::string digits = DateDigits(date);
  return digits.substr(4, 2) + "-" + digits.substr(6, 2) + "-" + digits.substr(0, 4);
}

std::string DollarsOfCents(int64_t cents) {
  const std::string text = SignedCentsText(cents);
  // The minus sign must stand before the dollar sign, so it is cut off and written again: -500
  // cents go from "-5.00" to "-$5.00".
  return cents < 0 ? "-$" + text.substr(1) : "$" + text;
}

std::vector<PageFact> SetupPageFacts(const SetupState& setup, size_t recordCount, int16_t recordLimit,
                                     std::span<const ReportSource> sources) {
  const std::string records = std::to_string(recordCount);
  std::vector<PageFact> facts = {
      {"Class 1", BaudText(setup.baud1) + " baud at " + RateWords(setup.rate1)},
      {"Class 2", BaudText(setup.baud2) + " and every other baud at " + RateWords(setup.rate2)},
      {"Free forums", FreeWords(setup)},
  };
  // One directory has one limit, which fits beside the count; with several, each has its own, so
  // SourceWords gives it there.
  if (sources.empty()) {
    facts.push_back({"Records read", records + " (at most " + std::to_string(recordLimit) + ")"});
    return facts;
  }
  facts.push_back({"Records read", records + ", from " + std::to_string(sources.size()) +
                                       " directories: a session that several hold counted once"});
  for (const ReportSource& source : sources) {
    facts.push_back({EscapedText(source.directory, true), SourceWords(source, setup)});
  }
  return facts;
}

std::vector<PageFact> SetupPageFacts(const RunFacts& facts) {
  return SetupPageFacts(facts.setup, facts.recordCount, facts.recordLimit, facts.sources);
}

std::vector<std::string> ReadingPageNotes(std::span<const std::string> incomplete) {
  std::vector<std::string> notes;
  for (const std::string& cause : incomplete) notes.push_back("The logs were not read whole: " + cause + ".");
  return notes;
}

std::string MadeOnLine(const ShellTexts& texts) {
  // A line shorter than ten characters gives what it has, and a blank date is trimmed to nothing,
  // so no line is made.
  std::string date = texts.headingLines[heading::kPrintTitle].substr(0, 10);
  while (!date.empty() && date.back() == ' ') date.pop_back();
  return date.empty() ? std::string() : "Made on " + date;
}

}  // namespace tollix
