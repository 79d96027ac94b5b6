// The sums of every line of two report tables compared, line by line; and a report's lines
// compared by name with the sums expected of them.
#pragma once

#include <map>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "model/report_lines.h"

namespace tollix::testkit {

inline void ExpectSameSums(const ReportLines& built, const ReportLines& expected) {
  for (int k = 0; k < kReportLineCount; ++k) {
    SCOPED_TRACE("line " + std::to_string(k));
    const ReportLine& a = built[static_cast<size_t>(k)];
    const ReportLine& b = expected[static_cast<size_t>(k)];
    EXPECT_EQ(a.class1Minutes, b.class1Minutes);
    EXPECT_EQ(a.class1Cost, b.class1Cost);
    EXPECT_EQ(a.class2Minutes, b.class2Minutes);
    EXPECT_EQ(a.class2Cost, b.class2Cost);
    EXPECT_EQ(a.totalMinutes, b.totalMinutes);
    EXPECT_EQ(a.totalCost, b.totalCost);
  }
}

// The lines by name, trailing blanks cut, against the sums expected of those that hold records:
// each of those there with the same sums, every other line without minutes or cost.
inline void ExpectLinesByName(std::span<const ReportLine> lines, const std::map<std::string, ReportLine>& expected) {
  size_t held = 0;
  for (const ReportLine& line : lines) {
    std::string name(line.name.data(), line.name.size());
    name.erase(name.find_last_not_of(' ') + 1);
    SCOPED_TRACE(name);
    const auto found = expected.find(name);
    if (found == expected.end()) {
      EXPECT_EQ(line.totalMinutes, 0);
      EXPECT_EQ(line.totalCost, 0);
      continue;
    }
    ++held;
    EXPECT_EQ(line.class1Minutes, found->second.class1Minutes);
    EXPECT_EQ(line.class1Cost, found->second.class1Cost);
    EXPECT_EQ(line.class2Minutes, found->second.class2Minutes);
    EXPECT_EQ(line.class2Cost, found->second.class2Cost);
    EXPECT_EQ(line.totalMinutes, found->second.totalMinutes);
    EXPECT_EQ(line.totalCost, found->second.totalCost);
  }
  EXPECT_EQ(held, expected.size());
}

}  // namespace tollix::testkit
