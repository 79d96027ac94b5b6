// Start-up: the program state's start values.
#include "app/startup.h"

#include <gtest/gtest.h>

#include "support/test_rig.h"

namespace tollix {
namespace {

TEST(StartValues, FixedTexts) {
  testkit::TestRig rig;
  const ShellTexts& t = rig.state.texts;
  EXPECT_EQ(t.titleColumn, 33);
  EXPECT_EQ(t.headingLines[heading::kStatusTemplate].size(), 79u);
  EXPECT_EQ(t.headingLines[heading::kStatusTemplate].find("Limit="), 68u);
  EXPECT_EQ(t.headingLines[heading::kBaudHeading].size(), 70u);
  EXPECT_EQ(t.headingLines[heading::kBaudHeading].substr(15, 4), "nnnn");
  EXPECT_EQ(t.headingLines[heading::kBaudHeading].substr(35, 4), "nnnn");
  EXPECT_EQ(t.headingLines[heading::kColumnHeading], t.headingLines[heading::kForumColumns]);
  EXPECT_EQ(t.menuPrompt.size(), 46u);
  for (int item = 1; item <= 6; ++item) EXPECT_EQ(t.menuItems[static_cast<size_t>(item)].size(), 29u);
  EXPECT_EQ(t.dayLabels[1], "01");
  EXPECT_EQ(t.dayLabels[31], "31");
  EXPECT_EQ(t.monthNames[12], "DEC");
  EXPECT_EQ(rig.state.menu.chosenMonth, 0);
  EXPECT_EQ(rig.state.errors.programLoc, 0);
  EXPECT_EQ(rig.state.display.messageLine, std::string(54, ' '));
  EXPECT_TRUE(rig.state.display.countText.empty());
  EXPECT_EQ(rig.state.ingest.forums.names[1], kBlankName);
  EXPECT_EQ(rig.state.ingest.logFileNames[3], "AUTOSIG.MAR");
  EXPECT_EQ(rig.state.ingest.cumulativeFileName, "TOLLIX.CUM");
}

TEST(StartValues, PrintTitleLineCarriesTodaysDate) {
  testkit::TestRig rig;
  rig.system.today = CalendarDate{1994, 3, 5};
  FillStartValues(rig.state);
  const std::string& line = rig.state.texts.headingLines[heading::kPrintTitle];
  ASSERT_EQ(line.size(), 75u);
  EXPECT_EQ(line.substr(0, 10), "03-05-1994");
  EXPECT_EQ(line.substr(10, 15), std::string(15, ' '));
  EXPECT_EQ(line.substr(25, 14), " TOLLIX v 1.0 ");
  EXPECT_EQ(line.substr(39), std::string(36, ' '));
}

}  // namespace
}  // namespace tollix
