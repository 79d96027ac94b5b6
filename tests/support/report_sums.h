// The sums of every line of two report tables compared, line by line.
#pragma once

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

}  // namespace tollix::testkit
