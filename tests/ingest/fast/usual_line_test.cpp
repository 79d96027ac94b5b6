// The one-pass record of a usual log line, held against the general field rules: the same
// record whenever it takes a line, and a line of any other shape left to the general rules.
#include "ingest/fast/usual_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ingest/log_record.h"
#include "ingest/ingest_fixtures.h"

namespace tollix {
namespace {

using testkit::GeneralRecord;
using testkit::RecordBytes;
using testkit::UntouchedRecord;

// Each line starts from a record of marker bytes, twice: first for FillUsualLineRecord alone,
// whose answer and bytes are both checked, then for FillRecordFromLine, which must give the
// general record whether or not the one pass takes the line.
TEST(FillUsualLineRecord, TakesTheUsualShapeAndGivesTheGeneralRecord) {
  // Forum bytes for the length limit: the text before the forum is 32 bytes, so 32 of these make a
  // line of 64, which is taken, and 33 make 65, which is declined.
  const std::string x64(64, 'x');
  // Several bounds are held from both sides: a date of five characters is taken and one of four is
  // not, a time of six and not of five, a baud of eight digits and not of nine. The baud 12345678
  // is BC614E in hex, so its low 16 bits are 614E, or 24910.
  const struct {
    const char* what;
    // A std::string, because two of the lines hold a NUL and are built with their lengths given,
    // 38 and 39 bytes; without a length they would end at the NUL.
    std::string line;
    // False means declined by the one pass, not invalid: the general rules still make a record of
    // the line.
    bool usual;
  } cases[] = {
      {"the navigator's line", "03-15-1994,2400,T14:05:09,READ,12.3,abc*def", true},
      {"a forum of eight letters, mixed case", "12-31-1994,38400,T23:59:59,POST,0.1,QuiltBee", true},
      {"a forum longer than eight is cut", "03-15-1994,2400,T14:05:09,x,1.0,ABCDEFGHIJKLMNOP", true},
      {"a forum of one letter at the line's end", "03-15-1994,2400,T14:05:09,READ,12.3,z", true},
      {"a seventh field", "03-15-1994,2400,T14:05:09,x,12.3,abc,EXTRA,MORE", true},
      {"an empty field after the sixth", "03-15-1994,2400,T14:05:09,x,12.3,abc,,", true},
      {"minutes without a point", "03-15-1994,2400,T14:05:09,x,7,F", true},
      {"minutes with the point first", "03-15-1994,2400,T14:05:09,x,.5,FORUM", true},
      {"minutes with the point last", "03-15-1994,2400,T14:05:09,x,5.,FORUM", true},
      {"eight places of minutes", "03-15-1994,2400,T14:05:09,x,1234.567,FORUM", true},
      {"eight digits of minutes", "03-15-1994,2400,T14:05:09,x,12345678,FORUM", true},
      {"a baud of eight digits keeps its low 16 bits", "03-15-1994,12345678,T14:05:09,x,1.5,FORUM", true},
      {"a baud of one digit", "03-15-1994,3,T14:05:09,x,1.5,FORUM", true},
      {"leading zeros", "03-15-1994,0002400,T14:05:09,x,0001.5,FORUM", true},
      {"short date and time fields give their pieces", "3-5-9,2400,4:05:1,x,1.5,FORUM", true},
      {"a long date field gives its last four", "2003-15-1994,2400,T14:05:09,x,1.5,FORUM", true},
      {"high bytes and tabs in the forum", "03-15-1994,2400,T14:05:09,x,1.5,\t\xe9z\x80*~`{", true},
      {"the shortest usual line, 20 bytes", "12345,1,123456,x,1,F", true},
      {"a line of 64 bytes", "03-15-1994,2400,T14:05:09,x,1.5," + x64.substr(0, 32), true},
      {"a line of 65 bytes", "03-15-1994,2400,T14:05:09,x,1.5," + x64.substr(0, 33), false},
      {"a leading blank", " 03-15-1994,2400,T14:05:09,x,1.5,FORUM", false},
      {"a blank before the baud", "03-15-1994, 2400,T14:05:09,x,1.5,FORUM", false},
      {"a NUL before the forum", std::string("03-15-1994,2400,T14:05:09,x,1.5,\0FORUM", 38), false},
      {"a blank before the minutes", "03-15-1994,2400,T14:05:09,x, 1.5,FORUM", false},
      {"a blank before the time", "03-15-1994,2400, T14:05:09,x,1.5,FORUM", false},
      {"blanks and NULs before the unused fourth field", std::string("03-15-1994,2400,T14:05:09, \0x,1.5,FORUM", 39), true},
      {"a fourth field of blanks", "03-15-1994,2400,T14:05:09,   ,1.5,FORUM", true},
      {"an empty activity field", "03-15-1994,2400,T14:05:09,,1.5,FORUM", false},
      {"an empty forum at the end", "03-15-1994,2400,T14:05:09,READ,1.5,", false},
      {"an empty forum before a seventh field", "03-15-1994,2400,T14:05:09,READ,1.5,,X", false},
      {"five fields", "03-15-1994,2400,T14:05:09,READ,1.5", false},
      {"a date of four characters", "1994,2400,T14:05:09,READ,1.5,FORUM", false},
      {"a time of five characters", "03-15-1994,2400,14:05,READ,1.5,FORUM", false},
      {"a baud of nine digits", "03-15-1994,123456789,T14:05:09,x,1.5,FORUM", false},
      {"a baud with a letter", "03-15-1994,2400K,T14:05:09,x,1.5,FORUM", false},
      {"a negative baud", "03-15-1994,-2400,T14:05:09,x,1.5,FORUM", false},
      {"minutes of nine places", "03-15-1994,2400,T14:05:09,x,12345.678,FORUM", false},
      {"minutes with two points", "03-15-1994,2400,T14:05:09,x,1.2.3,FORUM", false},
      {"minutes that are a point alone", "03-15-1994,2400,T14:05:09,x,.,FORUM", false},
      {"negative minutes", "03-15-1994,2400,T14:05:09,x,-1.5,FORUM", false},
      {"minutes with a colon", "03-15-1994,2400,T14:05:09,x,1:30,FORUM", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UsageRecord record = UntouchedRecord();
    EXPECT_EQ(FillUsualLineRecord(record, c.line), c.usual);
    // The whole record is compared, so a field written before the line was declined shows as bytes
    // that are no longer the marker.
    EXPECT_EQ(RecordBytes(record), RecordBytes(c.usual ? GeneralRecord(c.line) : UntouchedRecord()));
    UsageRecord either = UntouchedRecord();
    FillRecordFromLine(either, c.line);
    EXPECT_EQ(RecordBytes(either), RecordBytes(GeneralRecord(c.line)));
  }
}

// Lines made from the navigator's shape and then bent byte by byte: whatever the one pass takes
// must come out as the general rules make it.
TEST(FillUsualLineRecord, BentLinesGiveTheGeneralRecord) {
  // The seed is fixed, so a failing line comes up again on the next run.
  std::mt19937 random(1994);
  // Comma and point stand twice, each drawn 2 times in 18, which bends field ends and minutes more
  // often.
  const char bytes[] = {',', ',', ' ', '\0', '.', '.', '-', '0', '5', '9', '/', ':', 'a', 'z', 'A', '*', '\xFF', '\x80'};
  const auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
  size_t taken = 0, lines = 0;
  for (int round = 0; round < 100000; ++round) {
    std::string line = "03-15-1994,2400,T14:05:09,READ,12.3,ChessClb";
    // About half the lines keep their 44 bytes; the rest become 8 to 67 long. Cutting drops fields
    // from the end, stretching lengthens the forum, and 65 to 67 pass the 64-byte limit.
    line.resize(below(2) ? line.size() : 8 + below(60), 'Q');
    // Up to three bends. At least 8 bytes are there at the start, so erasing cannot bring the size
    // to zero, by which below would then divide.
    for (size_t n = below(4); n > 0; --n) {
      const size_t at = below(line.size());
      switch (below(3)) {
        case 0: line[at] = bytes[below(sizeof bytes)]; break;
        case 1: line.insert(at, 1, bytes[below(sizeof bytes)]); break;
        default: line.erase(at, 1); break;
      }
    }
    ++lines;
    UsageRecord record = UntouchedRecord();
    const bool usual = FillUsualLineRecord(record, line);
    taken += usual;
    // ASSERT ends the test at the first wrong line and prints it, where EXPECT would go on through
    // the remaining rounds.
    ASSERT_EQ(RecordBytes(record), RecordBytes(usual ? GeneralRecord(line) : UntouchedRecord())) << '"' << line << '"';
  }
  // Keeps the test meaningful: were few lines taken, most rounds would only compare untouched
  // bytes. More than 25,000 must be taken and at least one declined.
  EXPECT_GT(taken, lines / 4);
  EXPECT_LT(taken, lines);
}

}  // namespace
}  // namespace tollix
