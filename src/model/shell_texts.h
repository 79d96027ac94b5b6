// The program's fixed texts: the title, the menu items, the month and day names and the heading
// lines that the screens, the printout and tollix-report's formats lay out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tollix {

// The entries of ShellTexts::headingLines.
namespace heading {
inline constexpr size_t kStatusTemplate = 1;  // row 1: "# Recs=", "Limit="
inline constexpr size_t kReportLabelRow = 2;  // row 2 of a report, empty
inline constexpr size_t kBaudHeading = 3;     // the two bauds over their columns
inline constexpr size_t kColumnHeading = 4;   // the forum column heading, as at start
inline constexpr size_t kRuleLine = 5;        // the dashes
inline constexpr size_t kForumColumns = 6;
inline constexpr size_t kMonthColumns = 7;
inline constexpr size_t kPrintTitle = 8;  // the date, the title and the period label
}  // namespace heading

// The fixed texts of the program.
struct ShellTexts {
  std::string titleText = " TOLLIX v 1.0 ";
  int16_t titleColumn = static_cast<int16_t>((80 - 14) / 2);
  // Index 1..6; entry 0 is unused.
  std::array<std::string, 7> menuItems{"",
                                       " By Forums for Year          ",
                                       " By Forums for One Month ... ",
                                       " By Forums for One Day ..... ",
                                       " By Months for Year          ",
                                       " Change Setup                ",
                                       " ...........QUIT............."};
  // Index 1..12 and 1..31; entry 0 is unused.
  std::array<std::string, 13> monthNames{"",    "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::array<std::string, 32> dayLabels = MakeDayLabels();
  // Index 1..8 (the names in `heading`); entry 0 is unused. The print title line is filled at
  // start-up.
  std::array<std::string, 9> headingLines{
      "",
      "# Recs=                                                             Limit=nnnnn",
      "",
      "           ____nnnn Baud____   ____nnnn Baud____     ______Total______",
      "Forum          Min      $          Min        $          Min      $",
      "--------   ------- ---------   ------- ---------     ------- ---------",
      "Forum          Min      $          Min        $          Min      $",
      "Month          Min      $          Min        $          Min      $",
      std::string(75, ' ')};
  std::string menuPrompt = "                            Select Option with";
  std::string gatheringText = "Gathering Data......";

  static std::array<std::string, 32> MakeDayLabels() {
    std::array<std::string, 32> labels;
    for (int day = 1; day <= 31; ++day) {
      labels[static_cast<size_t>(day)] = {static_cast<char>('0' + day / 10), static_cast<char>('0' + day % 10)};
    }
    return labels;
  }
};

}  // namespace tollix
