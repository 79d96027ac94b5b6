// The log generator: the same bytes for the same options, and lines that the program's own
// reader and field rules take as the connections that were asked for.
#include "tools/log_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ingest/log_lines.h"
#include "ingest/log_record.h"
#include "support/test_rig.h"

namespace tollix::tools {
namespace {

// Every line of a log text as the program's line reader gives it.
std::vector<std::string> ReadLines(const std::string& text, size_t* overLong = nullptr) {
  LogLineReader reader;
  reader.OpenBytes(text);
  std::vector<std::string> lines;
  for (;;) {
    // Set anew on each pass, so that an old status cannot be taken for this line's.
    int status = kLogLineRead;
    const std::string_view line = reader.NextLogLine("", status);
    // The status ends the loop, not an empty view, because an empty line is a line of the log too.
    if (status == kLogEnded) break;
    // Copied, since a view owns no bytes and the reader goes on to the next line.
    lines.emplace_back(line);
  }
  // Asked for after the last line, so that the count covers the whole text.
  if (overLong) *overLong = reader.overLongLines();
  return lines;
}

// The field has no terminator, so its full eight bytes are taken with their padding; a blank name
// comes out as eight blanks.
std::string FieldText(const std::array<char, 8>& bytes) { return std::string(bytes.begin(), bytes.end()); }

bool IsDigits(std::string_view text) {
  // all_of is true for an empty range, so empty text has to be refused apart.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST(LogGenerator, TheSameOptionsGiveTheSameBytesAndAnotherSeedOthers) {
  const LogOptions options{.records = 500, .forums = 30, .seed = 42, .year = 1993, .malformed = 8};
  // Two calls in one process: state carried over from the first call would show as a difference.
  EXPECT_EQ(GenerateLogTexts(options), GenerateLogTexts(options));
  EXPECT_EQ(ForumNames(options), ForumNames(options));
  LogOptions other = options;
  other.seed = 43;
  EXPECT_NE(GenerateLogTexts(options), GenerateLogTexts(other));
}

// The sample logs of examples/ are committed; they must stay what the command in tools/README.md
// makes, on every machine.
TEST(LogGenerator, TheCommittedSampleLogsAreWhatTheReadmeCommandMakes) {
  const std::array<std::string, 13> texts =
      GenerateLogTexts({.records = 400, .forums = 20, .seed = 1994, .year = 1994, .malformed = 0});
  for (int month = 1; month <= 12; ++month) {
    const std::string name = kLogFileNames[static_cast<size_t>(month)];
    SCOPED_TRACE(name);
    // The files are compared as bytes, line ends included. ReadFile gives an empty text for a file
    // it cannot read, so a missing sample fails here as well.
    EXPECT_EQ(testkit::ReadFile(std::string(TOLLIX_EXAMPLES_DIR) + "/" + name), texts[static_cast<size_t>(month)]);
  }
}

TEST(LogGenerator, WritesWellFormedLinesForTheRecordsAndForumsAskedFor) {
  const LogOptions options{.records = 2000, .forums = 150, .seed = 9, .year = 1996};
  const std::array<std::string, 13> texts = GenerateLogTexts(options);
  const std::set<int> bauds{300, 1200, 2400, 9600, 14400, 19200, 38400};
  std::set<std::string> forums;
  std::set<int> baudsSeen;
  int lineCount = 0;
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(kLogFileNames[static_cast<size_t>(month)]);
    const std::string& text = texts[static_cast<size_t>(month)];
    // With an empty text, size() - 2 below would wrap around to a huge position and substr would
    // throw.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Every CR is the end of a line and every LF belongs to one.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), std::count(text.begin(), text.end(), '\n'));
    std::string previousKey;
    for (const std::string& line : ReadLines(text)) {
      SCOPED_TRACE(line);
      ++lineCount;
      ASSERT_EQ(std::count(line.begin(), line.end(), ','), 5);
      // The position is carried from call to call, each taking up where the last field ended.
      // Fields count from 1 here, so raw[0] stays empty.
      size_t position = 1;
      std::array<std::string_view, 7> raw{};
      for (size_t k = 1; k <= 6; ++k) raw[k] = NextField(position, line);

      const std::string_view time = raw[3];
      // The fixed positions below need all nine characters: in T14:05:33 the hour is at 1, the
      // minute at 4 and the second at 7.
      ASSERT_EQ(time.size(), 9u);
      EXPECT_EQ(time[0], 'T');
      EXPECT_TRUE(IsDigits(time.substr(1, 2)) && IsDigits(time.substr(4, 2)) && IsDigits(time.substr(7, 2)));
      EXPECT_EQ(time.substr(3, 1), ":");
      EXPECT_EQ(time.substr(6, 1), ":");
      // Comparing as text is enough for two digits each: "07" comes before "24" as 7 does before
      // 24.
      EXPECT_LT(time.substr(1, 2), "24");
      EXPECT_LT(time.substr(4, 2), "60");
      EXPECT_LT(time.substr(7, 2), "60");
      const std::string_view minutes = raw[5];
      // The shortest form is a digit, a point and a digit; in 12.3 the point is at size - 2, which
      // is 2.
      ASSERT_GE(minutes.size(), 3u);
      EXPECT_EQ(minutes[minutes.size() - 2], '.');
      EXPECT_TRUE(IsDigits(minutes.substr(0, minutes.size() - 2)) && IsDigits(minutes.substr(minutes.size() - 1)));
      EXPECT_FALSE(raw[6].empty());
      EXPECT_LE(raw[6].size(), 8u);

      const UsageRecord record = BuildUsageRecord(SplitLogLine(line));
      const std::string date = FieldText(record.dateText);
      // Checked before stoi, which throws on text without a number. The record holds the date year
      // first, such as 19960315.
      ASSERT_TRUE(IsDigits(date));
      EXPECT_EQ(date.substr(0, 4), "1996");
      EXPECT_EQ(std::stoi(date.substr(4, 2)), month);
      const int day = std::stoi(date.substr(6, 2));
      EXPECT_GE(day, 1);
      // A loose bound: 1996 is a leap year, hence 29, and the months of 30 days are held only to
      // 31.
      EXPECT_LE(day, month == 2 ? 29 : 31);
      // 38400 is too large for a signed 16-bit number and would read as -27136 in one; the mask
      // gives 38400 again.
      EXPECT_TRUE(bauds.count(record.baud.Get() & 0xFFFF)) << record.baud.Get();
      baudsSeen.insert(record.baud.Get() & 0xFFFF);
      EXPECT_GT(record.minutes.Get(), 0);
      forums.insert(FieldText(record.forumName));
      // A navigator writes its log in the order of the connections.
      const std::string key = date + std::string(time);
      // Date and time have fixed widths with the largest unit first, so text order is time order.
      // Equal keys pass, as two connections may share a second.
      EXPECT_LE(previousKey, key);
      previousKey = key;
    }
  }
  EXPECT_EQ(lineCount, options.records);
  // An exact count: each of the 150 forums must have at least one record, just as every baud rate
  // must turn up below.
  EXPECT_EQ(forums.size(), 150u);
  EXPECT_EQ(baudsSeen, bauds);
}

TEST(LogGenerator, ShuffledLogsHoldEachMonthsLinesInAnotherOrder) {
  LogOptions options{.records = 2000, .forums = 40, .seed = 17, .malformed = 12};
  const std::array<std::string, 13> ordered = GenerateLogTexts(options);
  options.shuffled = true;
  const std::array<std::string, 13> shuffled = GenerateLogTexts(options);
  // Shuffling has to depend on the seed alone as well.
  EXPECT_EQ(GenerateLogTexts(options), shuffled);
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(kLogFileNames[static_cast<size_t>(month)]);
    const std::string& text = shuffled[static_cast<size_t>(month)];
    EXPECT_NE(text, ordered[static_cast<size_t>(month)]);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    std::vector<std::string> lines = ReadLines(text), inOrder = ReadLines(ordered[static_cast<size_t>(month)]);
    // Sorting both sides takes the order out but keeps duplicates, so a line lost or doubled still
    // shows.
    std::sort(lines.begin(), lines.end());
    std::sort(inOrder.begin(), inOrder.end());
    EXPECT_EQ(lines, inOrder);
  }
}

TEST(LogGenerator, SmallSetsHoldTheFreeForumCandidates) {
  const std::vector<std::string> names = ForumNames({.forums = 20});
  ASSERT_EQ(names.size(), 20u);
  for (const char* candidate : {"PRACTICE", "FEEDBACK", "HELPDESK"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), candidate), names.end()) << candidate;
  }
}

TEST(LogGenerator, OddLinesComeBesidesTheRecordsOneOfEachKind) {
  // Eight odd lines are one of each kind: an empty line, a blank line and an over-long line give
  // no record; the other five give one each, the short line under a blank forum name.
  const LogOptions options{.records = 300, .forums = 12, .seed = 5, .malformed = 8};
  const std::array<std::string, 13> texts = GenerateLogTexts(options);
  int nonBlank = 0;
  size_t overLongTotal = 0;
  std::set<std::string> forums;
  for (int month = 1; month <= 12; ++month) {
    size_t overLong = 0;
    for (const std::string& line : ReadLines(texts[static_cast<size_t>(month)], &overLong)) {
      if (IsBlankLogLine(line)) continue;
      ++nonBlank;
      forums.insert(FieldText(BuildUsageRecord(SplitLogLine(line)).forumName));
    }
    // The count is set before the first pass of the inner loop and holds for one month's text, so
    // it is added once per month.
    overLongTotal += overLong;
  }
  EXPECT_EQ(nonBlank, options.records + 5);
  EXPECT_EQ(overLongTotal, 1u);
  // The twelve forums asked for and the blank name; the other odd lines must not bring in a name
  // of their own.
  EXPECT_EQ(forums.size(), 13u);
  EXPECT_TRUE(forums.count("        "));
}

TEST(LogGenerator, WritesTheTwelveLogsIntoTheDirectory) {
  testkit::ScratchDirectory scratch;
  const LogOptions options{.records = 60, .forums = 6, .seed = 3};
  std::string error;
  ASSERT_TRUE(WriteLogs(options, scratch.path(), error)) << error;
  const std::array<std::string, 13> texts = GenerateLogTexts(options);
  for (int month = 1; month <= 12; ++month) {
    // The bare name finds the file because the scratch directory is the current one.
    EXPECT_EQ(testkit::ReadFile(kLogFileNames[static_cast<size_t>(month)]), texts[static_cast<size_t>(month)]);
  }
  // The directory is not made on demand, and the message names January's log, the first of the
  // twelve.
  EXPECT_FALSE(WriteLogs(options, scratch.path() / "missing", error));
  EXPECT_NE(error.find("AUTOSIG.JAN"), std::string::npos);
}

}  // namespace
}  // namespace tollix::tools
