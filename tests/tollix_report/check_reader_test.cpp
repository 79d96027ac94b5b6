// The check's line reader cuts a log exactly as the program's line reader does: the same lines,
// numbered alike, the same lines too long to keep.
#include "tollix_report/check_reader.h"
#include "tollix_report/line_check.h"

#include <random>

#include <gtest/gtest.h>

#include "ingest/log_lines.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

struct Cut {
  std::vector<std::string> lines;  // with their numbers, "7:text"
  size_t overLong = 0;
};

Cut ByTheProgram(const std::string& bytes) {
  Cut cut;
  LogLineReader reader;
  reader.OpenBytes(bytes);
  size_t returned = 0;
  int status = kLogLineRead;
  for (;;) {
    const std::string_view line = reader.NextLogLine("", status);
    if (status != kLogLineRead) break;
    ++returned;
    cut.lines.push_back(std::to_string(returned + reader.overLongLines()) + ":" + std::string(line));
  }
  cut.overLong = reader.overLongLines();
  return cut;
}

Cut ByTheCheck(const std::string& bytes) {
  testkit::WriteFile("LOG", bytes);
  Cut cut;
  CheckLineReader reader;
  EXPECT_TRUE(reader.Open("LOG"));
  for (CheckLine line; reader.Next(line);) {
    if (line.overLong) {
      ++cut.overLong;
    } else if (!line.text.empty() || !line.last) {  // a last line that is only a Ctrl-Z's leftovers
      cut.lines.push_back(std::to_string(line.number) + ":" + std::string(line.text));
    }
  }
  return cut;
}

TEST(CheckLineReader, CutsAsTheProgramCutsOnAnyBytes) {
  testkit::ScratchDirectory directory;
  std::mt19937 random(1994);
  const std::string alphabet = "ab,\r\n\x1A ";
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    const size_t pieces = random() % 40;
    for (size_t p = 0; p < pieces; ++p) {
      // Mostly short runs; now and then one around the 4,094-byte limit or beyond a block.
      const size_t run = random() % 10 == 0 ? 4080 + random() % 30 + (random() % 3 == 0 ? 5000 : 0) : random() % 6;
      bytes.append(run, alphabet[random() % alphabet.size()]);
    }
    SCOPED_TRACE("round " + std::to_string(round));
    const Cut program = ByTheProgram(bytes), check = ByTheCheck(bytes);
    EXPECT_EQ(check.lines, program.lines);
    EXPECT_EQ(check.overLong, program.overLong);
  }
}

// Whatever a line holds, its check reads only what is there (the sanitizer build watches).
TEST(CheckLogLine, AnyBytesOfALine) {
  std::mt19937 random(3);
  const std::string alphabet("0123456789-,.: T\x1A\0\xFF" "a", 20);
  SetupState setup;
  size_t findings = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string line(random() % 48, ' ');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    findings += CheckLogLine(line, static_cast<int>(random() % 12) + 1, setup).findings.size();
  }
  EXPECT_GT(findings, 0u);
}

TEST(CheckLineReader, TheEdgesOfALine) {
  testkit::ScratchDirectory directory;
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    size_t overLong;
  } cases[] = {
      {"the longest line kept, then one byte more", std::string(4094, 'a') + "\r\n" + std::string(4095, 'b') + "\r\nc",
       {"1:" + std::string(4094, 'a'), "3:c"}, 1},
      {"a CR's partner is any byte", "a\r\rb\rxc", {"1:a", "2:b", "3:c"}, 0},
      {"a final CR is dropped", "a\r\nb\r", {"1:a", "2:b"}, 0},
      {"a long last line cut short by its Ctrl-Z", "a\r\nb\x1A" + std::string(5000, 'z'), {"1:a", "2:b"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Cut program = ByTheProgram(c.bytes), check = ByTheCheck(c.bytes);
    EXPECT_EQ(program.lines, c.lines);
    EXPECT_EQ(check.lines, c.lines);
    EXPECT_EQ(check.overLong, c.overLong);
  }
}

}  // namespace
}  // namespace tollix
