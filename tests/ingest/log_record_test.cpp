// A log line's fields and the usage record built from them.
#include "ingest/log_record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ingest/log_lines.h"
#include "base/numbers.h"

namespace tollix {
namespace {

// Copies the whole fixed-width field, trailing blanks included, so the expected texts must carry
// their padding: a forum of F compares equal only to F and seven blanks.
std::string Text(const auto& field) { return std::string(field.begin(), field.end()); }

UsageRecord RecordOf(std::string_view line) { return BuildUsageRecord(SplitLogLine(line)); }

// The position counts from 1 and is moved on by each call, so consecutive calls walk the line. The
// eight bytes here have commas at 3, 6 and 7.
TEST(NextField, RunsUpToTheNextCommaAndStepsPastIt) {
  const std::string_view line = " a,\tb,,c";
  size_t position = 1;
  EXPECT_EQ(NextField(position, line), " a");
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(NextField(position, line), "\tb");
  // The field between the commas at 6 and 7 is empty, yet the position still moves on from 7 to 8.
  EXPECT_EQ(NextField(position, line), "");
  EXPECT_EQ(position, 8u);
  EXPECT_EQ(NextField(position, line), "c");
  // No comma follows the c, so the position stops at 9, one past the last byte. From there on, or
  // from 100, the answer is an empty field.
  EXPECT_EQ(position, 9u);
  EXPECT_EQ(NextField(position, line), "");
  position = 100;
  EXPECT_EQ(NextField(position, line), "");
  position = 1;
  EXPECT_EQ(NextField(position, ""), "");
  position = 1;
  EXPECT_EQ(NextField(position, "a,"), "a");
  // The field after a closing comma looks the same as the end of the line: both come back empty.
  EXPECT_EQ(NextField(position, "a,"), "");
}

TEST(BuildUsageRecord, FieldRules) {
  const struct {
    const char* what;
    // A std::string, because one case holds NUL bytes and gives its length of 46 outright; a plain
    // C string would end at the first NUL.
    std::string line;
    const char* forum;
    // The date is its last four characters, then characters 1 and 2, then 4 and 5, padded to 8.
    // For 3-5-94 these are 5-94, 3- and -9, which makes 5-943--9.
    const char* date;
    const char* time;
    // Only the low 16 bits are kept and read as signed: 38400 - 65536 = -27136.
    int16_t baud;
    // Tenths of a minute, made by dropping the first point and reading digits up to the next byte
    // that is none: 12.3 gives 123, while 1.2.3 becomes 12.3 and gives 12.
    int16_t minutes;
  } cases[] = {
      {"a full line", "03-15-1994,2400,T14:05:09,x,12.3,abc*def", "ABC DEF ", "19940315", "140509", 2400, 123},
      {"38400 keeps its low 16 bits", "03-15-1994,38400,T14:05:09,x,7,F", "F       ", "19940315", "140509", -27136, 7},
      {"only the first point is taken out", "03-15-1994,2400,T14:05:09,x,12.34,F", "F       ", "19940315", "140509", 2400, 1234},
      {"a point first", "03-15-1994,2400,T14:05:09,x,.5,F", "F       ", "19940315", "140509", 2400, 5},
      {"a second point ends the number", "03-15-1994,2400,T14:05:09,x,1.2.3,F", "F       ", "19940315", "140509", 2400, 12},
      {"negative minutes", "03-15-1994,2400,T14:05:09,x,-1.5,F", "F       ", "19940315", "140509", 2400, -15},
      {"a long forum name is cut", "03-15-1994,2400,T14:05:09,x,1,ABCDEFGHIJ", "ABCDEFGH", "19940315", "140509", 2400, 1},
      {"only a to z change case", "03-15-1994,2400,T14:05:09,x,1,m\x82n\xe9-9_", "M\x82N\xe9-9_ ", "19940315", "140509", 2400, 1},
      {"blanks and NULs before fields", std::string("\0 03-15-1994,  2400, \0T14:05:09,x,  12.3,  abc", 46),
       "ABC     ", "19940315", "140509", 2400, 123},
      {"a leading tab stays", "03-15-1994,\t2400,T14:05:09,x,1,\tab", "\tAB     ", "19940315", "140509", 0, 1},
      {"a seventh field changes nothing", "03-15-1994,2400,T14:05:09,x,12.3,abc*def,more,fields", "ABC DEF ",
       "19940315", "140509", 2400, 123},
      {"a short line: the rest is blank and 0", "03-15-1994,2400", "        ", "19940315", "      ", 2400, 0},
      {"two commas in a row end the splitting", "03-15-1994,,T14:05:09,x,1,F", "        ", "19940315", "      ", 0, 0},
      {"a field of blanks does not", "03-15-1994,   ,T14:05:09,x,1,F", "F       ", "19940315", "140509", 0, 1},
      {"a comma at the end", "03-15-1994,2400,", "        ", "19940315", "      ", 2400, 0},
      {"short date and time fields give shorter pieces", "3-5-94,2400,14:05,x,1,F", "F       ", "5-943--9", "4:505 ",
       2400, 1},
      {"one character each", "7,1,9,x,1,F", "F       ", "77      ", "9     ", 1, 1},
      {"a leading comma gives nothing at all", ",03-15-1994,2400", "        ", "        ", "      ", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UsageRecord record = RecordOf(c.line);
    EXPECT_EQ(Text(record.forumName), c.forum);
    EXPECT_EQ(Text(record.dateText), c.date);
    EXPECT_EQ(Text(record.timeText), c.time);
    EXPECT_EQ(record.baud.Get(), c.baud);
    EXPECT_EQ(record.minutes.Get(), c.minutes);
  }
}

// The fields are filled by hand, so the blanks that splitting would strip reach the builder, which
// has to skip all 5000 itself before it reads 1.5 as 15.
TEST(BuildUsageRecord, LongMinutesFieldFromOutsideALog) {
  LogFields fields{};
  const std::string minutes = std::string(5000, ' ') + "1.5";
  fields[5] = minutes;
  EXPECT_EQ(BuildUsageRecord(fields).minutes.Get(), 15);
}

// The full line goes first, so a value left over from it would show in the short line's record,
// whose missing fields must be blank or 0.
TEST(BuildUsageRecord, FieldsAreNeverCarriedOverFromAnEarlierLine) {
  const UsageRecord full = RecordOf("03-15-1994,2400,T14:05:09,x,12.3,abc");
  const UsageRecord shortLine = RecordOf("04-01-1994");
  EXPECT_EQ(full.baud.Get(), 2400);
  EXPECT_EQ(Text(shortLine.forumName), "        ");
  EXPECT_EQ(shortLine.baud.Get(), 0);
  EXPECT_EQ(shortLine.minutes.Get(), 0);
}

TEST(IsBlankLogLine, OnlyBlanksAndNuls) {
  EXPECT_TRUE(IsBlankLogLine(""));
  EXPECT_TRUE(IsBlankLogLine("   "));
  // The length is given because a view made from the bare literal would end at the first NUL and
  // test an empty line instead.
  EXPECT_TRUE(IsBlankLogLine(std::string_view("\0 \0", 3)));
  EXPECT_FALSE(IsBlankLogLine("\t"));
  EXPECT_FALSE(IsBlankLogLine(","));
  EXPECT_FALSE(IsBlankLogLine("  x"));
}

// The splitting and the date and time pieces done the plain way, one NextField at a time and
// with string pieces, to hold the quick ones against.
LogFields PlainFields(std::string_view line) {
  // Starts with every field empty, so those after the point where the walk stops stay empty.
  // Fields are numbered from 1 and slot 0 is unused.
  LogFields fields{};
  size_t position = 1;
  for (size_t k = 1;; ++k) {
    const std::string_view w = NextField(position, line);
    std::string_view stripped = w;
    while (!stripped.empty() && (stripped[0] == ' ' || stripped[0] == '\0')) stripped.remove_prefix(1);
    // Fields past the sixth are still walked but not kept.
    if (k <= 6) fields[k] = stripped;
    // Tests the field before its blanks were stripped: two commas in a row end the walk, but a
    // field of three blanks does not. Past the end NextField gives an empty field, so the loop
    // also ends there.
    if (w.empty()) break;
  }
  return fields;
}

// Counts from 1 like NextField. A start past the end gives an empty piece, where substr could
// throw; a piece that runs over the end is cut short.
std::string Piece(std::string_view text, size_t start1, size_t count) {
  return start1 > text.size() ? std::string() : std::string(text.substr(start1 - 1, count));
}

// resize would also cut a longer text, but the pieces joined below come to at most 8 and 6
// characters, so here it only pads.
std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// Random lines through the reader and the builder: nothing reads outside its bytes, the quick
// splitting gives what the plain walk gives, and every record is well formed.
TEST(BuildUsageRecord, RandomLinesGiveWellFormedRecords) {
  // A fixed seed gives the same lines on each run, so a failing round can be repeated.
  std::mt19937 random(4437);
  const char alphabet[] = {',', ',', ',', ' ', '\0', '\t', '*', '.', '.', '-', ':', '\r', '\n', '\x1A',
                           'a', 'z', 'q', 'A', 'Z', '0', '5', '9', '\xFF', '\x80'};
  size_t records = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    // Every fiftieth round may reach 8999 bytes, the others 199, so long input is covered without
    // slowing each round.
    const size_t length = random() % (round % 50 == 0 ? 9000 : 200);
    while (bytes.size() < length) {
      // About a third of the bytes may have any value; the rest come from the alphabet, where
      // commas are repeated so that lines split into many fields.
      bytes.push_back(random() % 3 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % sizeof alphabet]);
    }
    SCOPED_TRACE(round);
    LogLineReader reader;
    reader.OpenBytes(bytes);
    int status = kLogLineRead;
    for (;;) {
      const std::string_view line = reader.NextLogLine("", status);
      if (status != kLogLineRead) break;
      if (IsBlankLogLine(line)) continue;
      const LogFields fields = SplitLogLine(line);
      const LogFields plain = PlainFields(line);
      for (size_t k = 1; k < fields.size(); ++k) {
        ASSERT_EQ(fields[k], plain[k]) << k;
        // Equal text is not enough, since the same text may occur twice in a line: both must point
        // at the same place in it.
        ASSERT_TRUE(fields[k].empty() || fields[k].data() == plain[k].data()) << k;
        const std::string_view f = fields[k];
        ASSERT_TRUE(f.empty() || (f.data() >= line.data() && f.data() + f.size() <= line.data() + line.size()));
        ASSERT_TRUE(f.empty() || (f[0] != ' ' && f[0] != '\0'));
        ASSERT_EQ(f.find(','), std::string_view::npos);
      }
      const UsageRecord record = BuildUsageRecord(fields);
      ++records;
      const std::string forum = Text(record.forumName);
      ASSERT_EQ(forum.find_first_of("abcdefghijklmnopqrstuvwxyz*"), std::string::npos) << forum;
      // Padded: a forum field shorter than 8 ends in blanks.
      for (size_t i = fields[6].size(); i < 8; ++i) ASSERT_EQ(forum[i], ' ');
      // The casts cut the number to 16 bits and then read it as signed, as the table above expects
      // for 38400.
      ASSERT_EQ(record.baud.Get(), static_cast<int16_t>(static_cast<uint16_t>(ReadWholeNumber(fields[2]))));
      const std::string_view date = fields[1];
      const std::string_view time = fields[3];
      const std::string right4(date.size() > 4 ? date.substr(date.size() - 4) : date);
      const std::string right2(time.size() > 2 ? time.substr(time.size() - 2) : time);
      // For 03-15-1994 the pieces are 1994, 03 and 15, which sort by year, month and day.
      ASSERT_EQ(Text(record.dateText), Padded(right4 + Piece(date, 1, 2) + Piece(date, 4, 2), 8));
      ASSERT_EQ(Text(record.timeText), Padded(Piece(time, 2, 2) + Piece(time, 5, 2) + right2, 6));
    }
  }
  // Guards against a run in which the reader yields few lines and the checks above hardly execute.
  EXPECT_GT(records, 1000u);
}

}  // namespace
}  // namespace tollix
