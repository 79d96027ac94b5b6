// The minutes and dollar columns and the 69-character report line.
#include "reports/report_text.h"

#include <gtest/gtest.h>

#include "report_fixtures.h"
#include "reports/report_text.h"

namespace tollix {
namespace {

// The field is seven wide, with no zero before the point. Zero and negative values are blank.
// 999999 tenths just fit as 99999.9, while 1000000 would need eight characters and gives stars
// instead of a cut number.
TEST(MinutesField, WholeMinutesAndTenths) {
  const struct {
    int64_t tenths;
    const char* field;
  } cases[] = {
      {0, "       "},         {-5, "       "},        {1, "     .1"},          {5, "     .5"},
      {10, "    1.0"},        {1234, "  123.4"},      {999999, "99999.9"},     {1000000, "*******"},
      {5000000000, "*******"}, {INT64_MAX - 1, "*******"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tenths);
    EXPECT_EQ(MinutesField(c.tenths), c.field);
  }
}

// Cents are (cost + 50) / 100 in a field of eight: 149 gives 1 cent and 150 gives 2. A positive
// cost below half a cent shows .00, whereas zero is blank. 999999949 rounds to 99999.99, and one
// more makes 100000.00, which is too wide. INT64_MAX - 50 is the largest cost to which 50 can be
// added without overflow.
TEST(DollarField, RoundedToTheCentHalfUp) {
  const struct {
    int64_t cost;
    const char* field;
  } cases[] = {
      {0, "        "},           {-100, "        "},        {1, "     .00"},          {49, "     .00"},
      {50, "     .01"},           {149, "     .01"},         {150, "     .02"},          {2134, "     .21"},
      {9950, "    1.00"},          {10000, "    1.00"},       {128400, "   12.84"},       {12345678, " 1234.57"},
      {999999949, "99999.99"},     {999999950, "********"},   {3578156400, "********"},
      // Found by fuzzing: the half-cent rounding must not overflow for the largest sums.
      {INT64_MAX - 50, "********"}, {INT64_MAX - 49, "********"}, {INT64_MAX, "********"},
      {INT64_MIN, "        "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    EXPECT_EQ(DollarField(c.cost), c.field);
  }
}

// Each amount is rounded on its own, so printed dollars need not add up: 3.27 and 1231.29 make
// 1234.56, but the total of 12345678 shows 1234.57.
TEST(FormatReportLine, SixtyNineColumnsInTheirPlaces) {
  ReportLine line;
  line.name = testkit::NameOf("SPORTS");
  line.class1Minutes = 153;
  line.class1Cost = 32742;
  line.totalMinutes = 1234;
  line.totalCost = 12345678;
  line.class2Minutes = 1081;
  line.class2Cost = 12312936;
  const std::string text = FormatReportLine(line);
  ASSERT_EQ(text.size(), 69u);
  //        1-8     12-18    20-27      31-37    39-46          54-60    62-69
  EXPECT_EQ(text, "SPORTS        15.3     3.27     108.1  1231.29         123.4  1234.57");
}

// Stars fill just their own field, so the columns after them stay in place. A line without usage
// is still 69 characters long.
TEST(FormatReportLine, EmptyClassesAreBlankAndTooWideSumsAreStars) {
  ReportLine line;
  line.name = kTotalName;
  line.class2Minutes = line.totalMinutes = 1000000;
  line.class2Cost = line.totalCost = 1000000000;
  EXPECT_EQ(FormatReportLine(line),
            "Total..." + std::string(22, ' ') + "******* ********" + std::string(7, ' ') + "******* ********");
  line = ReportLine{};
  line.name = kTotalName;
  EXPECT_EQ(FormatReportLine(line), "Total..." + std::string(61, ' '));
}

}  // namespace
}  // namespace tollix
