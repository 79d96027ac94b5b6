// The AVX2 way's parse of the navigator's exact line shape held against the general field rules:
// the same record whenever it takes a line, each field at and past its bounds, and every byte of
// a line bent; and the kept shapes against finding them afresh.
#include "ingest/fast/buffered_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ingest/log_record.h"
#include "ingest/fast/navigator_shape.h"
#include "ingest/fast/usual_line.h"
#include "ingest/ingest_fixtures.h"
#include "platform/processor.h"

namespace tollix {
namespace {

using testkit::GeneralRecord;
using testkit::RecordBytes;
using testkit::UntouchedRecord;

// Whether the AVX2 way takes the line; a taken line must give the general rules' record, and a
// line left must leave the record as it was.
bool TakenAsTheGeneralRulesSay(std::string_view line) {
  UsageRecord record = UntouchedRecord();
  const bool taken = FillNavigatorLineRecord(record, line);
  EXPECT_EQ(RecordBytes(record), RecordBytes(taken ? GeneralRecord(line) : UntouchedRecord())) << '"' << std::string(line) << '"';
  return taken;
}

constexpr const char* kNoAvx2 = "this processor has no AVX2: the load reads every line the plain way";

TEST(NavigatorLine, TakesTheNavigatorsShapeToTheBoundsOfEachField) {
  if (!ProcessorHasAvx2()) GTEST_SKIP() << kNoAvx2;
  const std::string forum56 = std::string(27, 'f');  // makes a line of 63 bytes
  const struct {
    const char* what;
    std::string line;
    bool taken;
  } cases[] = {
      {"the navigator's line", "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB", true},
      {"lower case and stars in the forum", "03-15-1994,2400,T14:05:33,READ,12.3,abc*def", true},
      {"a forum of one byte", "03-15-1994,2400,T14:05:33,READ,12.3,z", true},
      {"a forum longer than eight is cut", "03-15-1994,2400,T14:05:33,READ,12.3,ABCDEFGHIJK", true},
      {"a seventh field", "03-15-1994,2400,T14:05:33,READ,12.3,CHESS,MORE", true},
      {"a seventh field, empty", "03-15-1994,2400,T14:05:33,READ,12.3,CHESS,", true},
      {"the bytes either side of a to z in the forum", "03-15-1994,2400,T14:05:33,READ,12.3,`az{@AZ[", true},
      {"high bytes and a tab in the forum", "03-15-1994,2400,T14:05:33,READ,12.3,\t\xe1\x80\xff", true},
      {"a line of 63 bytes", "03-15-1994,2400,T14:05:33,READ,12.3," + forum56, true},
      {"a line of 64 bytes", "03-15-1994,2400,T14:05:33,READ,12.3," + forum56 + "g", false},
      {"a baud of one digit", "03-15-1994,3,T14:05:33,READ,12.3,CHESS", true},
      {"a baud of eight digits keeps its low 16 bits", "03-15-1994,12345678,T14:05:33,READ,12.3,CHESS", true},
      {"a baud of nine digits", "03-15-1994,123456789,T14:05:33,READ,12.3,CHESS", false},
      {"no baud", "03-15-1994,,T14:05:33,READ,12.3,CHESS", false},
      {"a baud that is no number", "03-15-1994,24x0,T14:05:33,READ,12.3,CHESS", false},
      {"a baud with the bytes beside the digits", "03-15-1994,/:00,T14:05:33,READ,12.3,CHESS", false},
      {"a blank before the baud", "03-15-1994, 2400,T14:05:33,READ,12.3,CHESS", false},
      {"minutes of one digit and its tenth", "03-15-1994,2400,T14:05:33,READ,0.1,CHESS", true},
      {"minutes of six digits and a tenth", "03-15-1994,2400,T14:05:33,READ,123456.7,CHESS", true},
      {"minutes of seven digits and a tenth", "03-15-1994,2400,T14:05:33,READ,1234567.8,CHESS", false},
      {"minutes without a tenth", "03-15-1994,2400,T14:05:33,READ,12,CHESS", false},
      {"minutes of two tenths", "03-15-1994,2400,T14:05:33,READ,1.23,CHESS", false},
      {"minutes with the point first", "03-15-1994,2400,T14:05:33,READ,.5,CHESS", false},
      {"minutes with two points", "03-15-1994,2400,T14:05:33,READ,1.2.3,CHESS", false},
      {"negative minutes", "03-15-1994,2400,T14:05:33,READ,-1.5,CHESS", false},
      {"minutes with a letter", "03-15-1994,2400,T14:05:33,READ,1x.5,CHESS", false},
      {"a date of nine bytes", "3-15-1994,2400,T14:05:33,READ,12.3,CHESS", false},
      {"a date of eleven bytes", "003-15-1994,2400,T14:05:33,READ,12.3,CHESS", false},
      {"a date of any ten bytes gives its pieces", "ab:cd/efgh,2400,T14:05:33,READ,12.3,CHESS", true},
      {"a date opening with a blank", " 3-15-1994,2400,T14:05:33,READ,12.3,CHESS", false},
      {"a date opening with a NUL", std::string(1, '\0') + "3-15-1994,2400,T14:05:33,READ,12.3,CHESS", false},
      {"a time of any nine bytes gives its pieces", "03-15-1994,2400,x1a:bc;de,READ,12.3,CHESS", true},
      {"a time of eight bytes", "03-15-1994,2400,14:05:33,READ,12.3,CHESS", false},
      {"a time of ten bytes", "03-15-1994,2400,TT14:05:33,READ,12.3,CHESS", false},
      {"a time opening with a blank", "03-15-1994,2400, 14:05:33,READ,12.3,CHESS", false},
      {"a fourth field of one byte", "03-15-1994,2400,T14:05:33,x,12.3,CHESS", true},
      {"a fourth field of blanks", "03-15-1994,2400,T14:05:33,   ,12.3,CHESS", true},
      {"an empty fourth field", "03-15-1994,2400,T14:05:33,,12.3,CHESS", false},
      {"an empty forum", "03-15-1994,2400,T14:05:33,READ,12.3,", false},
      {"an empty forum before a seventh field", "03-15-1994,2400,T14:05:33,READ,12.3,,CHESS", false},
      {"a forum opening with a blank", "03-15-1994,2400,T14:05:33,READ,12.3, CHESS", false},
      {"a forum opening with a NUL", "03-15-1994,2400,T14:05:33,READ,12.3," + std::string(1, '\0') + "CHESS", false},
      {"five fields", "03-15-1994,2400,T14:05:33,READ,12.3", false},
      {"one field", "03-15-1994", false},
      {"an empty line", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TakenAsTheGeneralRulesSay(c.line), c.taken);
  }
}

// Every byte of the navigator's line replaced by each byte that means something to a field (and
// by some that mean nothing), one inserted before it, or taken out: whatever the AVX2 way takes
// comes out as the general rules make it, and the plain way's one pass takes it too.
TEST(NavigatorLine, EveryByteBentGivesTheGeneralRecord) {
  if (!ProcessorHasAvx2()) GTEST_SKIP() << kNoAvx2;
  const std::string navigator = "03-15-1994,14400,T14:05:33,READ,123.4,ChessClb";
  const char bytes[] = {',', ' ', '\0', '.', '-', '0', '9', '/', ':', 'a', 'z', 'A', '*', '\t', '\r', '\xFF', '\x80', 'T'};
  std::vector<std::string> lines;
  for (size_t at = 0; at <= navigator.size(); ++at) {
    for (const char byte : bytes) {
      if (at < navigator.size()) lines.push_back(navigator.substr(0, at) + byte + navigator.substr(at + 1));
      lines.push_back(navigator.substr(0, at) + byte + navigator.substr(at));
    }
    if (at < navigator.size()) lines.push_back(navigator.substr(0, at) + navigator.substr(at + 1));
  }
  size_t taken = 0;
  for (const std::string& line : lines) {
    const bool shuffled = TakenAsTheGeneralRulesSay(line);
    taken += shuffled;
    UsageRecord record;
    EXPECT_TRUE(!shuffled || FillUsualLineRecord(record, line)) << line;
  }
  // Bent digits and letters keep the shape; bent commas, points and field openings do not.
  EXPECT_GT(taken, lines.size() / 4);
  EXPECT_LT(taken, lines.size());
}


// The load keeps the places it found for each shape of line (commas and length) and looks them
// up again: over more shapes than it keeps, many of one look's place, in several rounds, every
// answer is the one finding them gives.
TEST(NavigatorLine, KeptShapesGiveThePlacesThatFindingThemGives) {
  std::mt19937_64 random(19940315);
  struct Shape {
    size_t length;
    uint64_t commas;
  };
  std::vector<Shape> shapes;
  // The navigator's commas with fields of every size near its bounds, and commas at random.
  for (size_t baud = 0; baud <= 9; ++baud) {
    for (size_t fourth = 0; fourth <= 3; ++fourth) {
      for (size_t minutes = 2; minutes <= 9; ++minutes) {
        for (size_t forum = 0; forum <= 3; ++forum) {
          const size_t c2 = 11 + baud, c3 = c2 + 10, c4 = c3 + 1 + fourth, c5 = c4 + 1 + minutes;
          const size_t length = c5 + 1 + forum;
          if (length >= 64) continue;
          shapes.push_back({length, (uint64_t{1} << 10) | (uint64_t{1} << c2) | (uint64_t{1} << c3) | (uint64_t{1} << c4) | (uint64_t{1} << c5)});
        }
      }
    }
  }
  for (int k = 0; k < 600; ++k) {
    const size_t length = random() % 64;
    shapes.push_back({length, random() & random() & ((uint64_t{1} << length) - 1)});
  }
  NavigatorShapes kept;
  size_t found = 0;
  for (int round = 0; round < 3; ++round) {
    std::shuffle(shapes.begin(), shapes.end(), random);
    for (const Shape& shape : shapes) {
      NavigatorFields expected{}, got{};
      const bool shaped = FindNavigatorFields(shape.length, shape.commas, expected);
      ASSERT_EQ(kept.Find(shape.length, shape.commas, got), shaped) << shape.length << " " << shape.commas;
      if (!shaped) continue;
      ++found;
      EXPECT_EQ(got.c2, expected.c2);
      EXPECT_EQ(got.c4, expected.c4);
      EXPECT_EQ(got.c5, expected.c5);
      EXPECT_EQ(got.forumSize, expected.forumSize);
      EXPECT_EQ(got.numberSizes, expected.numberSizes);
    }
  }
  EXPECT_GT(found, 3 * 300u);
}

}  // namespace
}  // namespace tollix
