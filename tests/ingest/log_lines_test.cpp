// The log line reader: line ends, the last line's rules, the block buffer and over-long lines.
#include "ingest/log_lines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ingest/fast/line_end.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using Lines = std::vector<std::string>;

// Calls NextLogLine until a status other than kLogLineRead comes back. The end of the log and a
// failed read both stop the loop, so the result does not tell them apart. Each line is copied into
// a string at once, so the result does not depend on the view after the next call.
Lines AllLines(LogLineReader& reader, const char* name) {
  Lines lines;
  int status = kLogLineRead;
  for (;;) {
    const std::string_view line = reader.NextLogLine(name, status);
    if (status != kLogLineRead) {
      EXPECT_TRUE(line.empty());
      break;
    }
    lines.emplace_back(line);
  }
  return lines;
}

Lines LinesOfBytes(std::string_view bytes) {
  LogLineReader reader;
  reader.OpenBytes(bytes);
  return AllLines(reader, "");
}

// The lines as a caller that cuts them from the reader's buffer takes them: the whole lines of
// Unread() passed over, ReadOn for more, and NextLogLine for the lines only it gives.
Lines LinesCutFromTheBuffer(std::string_view bytes, size_t failAfter = 0) {
  LogLineReader reader;
  // With failAfter left at 0 the cases still expect all their lines, so 0 means no failure rather
  // than one before the first byte.
  reader.OpenBytes(bytes, failAfter);
  Lines lines;
  if (!reader.Begin("")) return lines;
  for (;;) {
    const std::string_view unread = reader.Unread();
    size_t taken = 0;
    // The end found is the CR, and taken moves past it and its partner: in "a\r\nb" the CR is at
    // 1, so the next search starts at 3. This relies on the partner lying inside the unread bytes;
    // otherwise the remaining size would wrap.
    while (const char* end = FindLogLineEnd(unread.data() + taken, unread.size() - taken)) {
      lines.emplace_back(unread.data() + taken, static_cast<size_t>(end - (unread.data() + taken)));
      taken = static_cast<size_t>(end - unread.data()) + 2;
    }
    // Only whole lines are passed over, and that before ReadOn is asked for more. The unfinished
    // tail stays with the reader, and the next round takes a new Unread() view.
    reader.PassOver(taken);
    if (reader.ReadOn()) continue;
    int status = kLogLineRead;
    // A line given here does not end the loop, as more whole lines may lie behind it in the
    // buffer.
    const std::string_view line = reader.NextLogLine("", status);
    if (status != kLogLineRead) break;
    lines.emplace_back(line);
  }
  return lines;
}

std::string Repeat(size_t length, char c) { return std::string(length, c); }

struct LineCase {
  const char* what;
  std::string bytes;
  Lines lines;
};

// Two tests share the table, so a rule added here is tried on byte strings and on a file. Lengths
// are chosen around the block: 4,095 bytes and a CR fill one block of 4,096, and 8,191 and a CR
// fill two. Strings with NUL bytes give their length, as the constructor would otherwise stop at
// the first NUL. The literal is split between \x1A and b because b is a hex digit and would join
// the escape.
const std::vector<LineCase>& LineCases() {
  static const std::vector<LineCase> cases = {
      {"three CR LF lines; the final CR LF gives no fourth", "a,1\r\nb,2\r\nc,3\r\n", {"a,1", "b,2", "c,3"}},
      {"last line without CR LF is whole", "a\r\nlast line", {"a", "last line"}},
      {"CR LF then Ctrl-Z gives no extra line", "a\r\nb\r\n\x1A", {"a", "b"}},
      {"text after a Ctrl-Z in the last line is ignored", "a\r\nb\x1Ajunk", {"a", "b"}},
      {"a Ctrl-Z before a later line end is ordinary", "a\x1A" "b\r\nc", {"a\x1A" "b", "c"}},
      {"a lone CR as the last byte is dropped", "a\r\nb\r", {"a", "b"}},
      {"an empty middle line is a line of its own", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"an LF alone is an ordinary character", "a\nb\r\nc\n", {"a\nb", "c\n"}},
      {"the byte after a CR is skipped whatever it is", "a\rxb\r\n", {"a", "b"}},
      {"CR CR: the second CR is the first one's partner", "a\r\r\r\n", {"a", ""}},
      {"an empty file has no lines", "", {}},
      {"a lone CR LF is one empty line", "\r\n", {""}},
      {"a lone Ctrl-Z has no lines", "\x1A", {}},
      {"a lone CR has no lines", "\r", {}},
      {"CR LF, Ctrl-Z, CR LF: the Ctrl-Z is a line", "a\r\n\x1A\r\nb", {"a", "\x1A", "b"}},
      {"NUL bytes are ordinary", std::string("\0a\0\r\n\0", 6), {std::string("\0a\0", 3), std::string("\0", 1)}},
      {"a line across the 4,096-byte block boundary",
       Repeat(4000, 'x') + "\r\n" + Repeat(200, 'y') + "\r\nz",
       {Repeat(4000, 'x'), Repeat(200, 'y'), "z"}},
      {"a line of 4,094 bytes fits with its CR LF", Repeat(4094, 'x') + "\r\nb\r\n", {Repeat(4094, 'x'), "b"}},
      {"a line of 4,095 bytes is dropped; its CR ends the block, its LF opens the next",
       Repeat(4095, 'x') + "\r\nb\r\n",
       {"b"}},
      {"an over-long line in the middle is passed over", "a\r\n" + Repeat(10000, 'x') + "\r\nb", {"a", "b"}},
      {"an over-long line whose CR is the last byte of a later block",
       Repeat(8191, 'x') + "\r\nb",
       {"b"}},
      {"an over-long line whose CR is followed by a non-LF byte", Repeat(5000, 'x') + "\rQb\r\n", {"b"}},
      {"an over-long last line", "a\r\n" + Repeat(5000, 'x'), {"a"}},
      {"a last line of 4,094 bytes and a final CR is kept", Repeat(4094, 'x') + "\r", {Repeat(4094, 'x')}},
      {"a last line of 4,095 bytes is dropped", Repeat(4095, 'x'), {}},
      {"a file of 4,096 bytes without a line end", Repeat(4096, 'x'), {}},
      {"a Ctrl-Z and more than 4 KB of trailer keep the last line", "a\r\nlast\x1A" + Repeat(9000, 't'),
       {"a", "last"}},
      {"a Ctrl-Z trailer with line ends after it", "a\r\nlast\x1A" + Repeat(5000, 't') + "\r\n" + Repeat(3000, 'u'),
       {"a", Repeat(3000, 'u')}},
      {"a last line cut at its Ctrl-Z to 4,094 bytes", Repeat(4094, 'x') + "\x1A" + Repeat(100, 't'),
       {Repeat(4094, 'x')}},
      {"a last line cut at its Ctrl-Z to 4,095 bytes is dropped", Repeat(4095, 'x') + "\x1A" + Repeat(5000, 't'), {}},
      {"a Ctrl-Z as the first byte of a long last line", "a\r\n\x1A" + Repeat(6000, 't'), {"a"}},
  };
  return cases;
}

TEST(NextLogLine, LinesOfByteStrings) {
  for (const LineCase& c : LineCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LinesOfBytes(c.bytes), c.lines);
    // Both ways of reading must agree, so a caller may cut lines from the buffer itself without
    // changing the result.
    EXPECT_EQ(LinesCutFromTheBuffer(c.bytes), c.lines);
  }
}

TEST(NextLogLine, SameLinesFromAFile) {
  testkit::ScratchDirectory scratch;
  for (const LineCase& c : LineCases()) {
    SCOPED_TRACE(c.what);
    // The same name is written again for each case, and a new reader is made so that nothing is
    // carried over from the previous one.
    testkit::WriteFile("AUTOSIG.JAN", c.bytes);
    LogLineReader reader;
    EXPECT_EQ(AllLines(reader, "AUTOSIG.JAN"), c.lines);
  }
}

TEST(NextLogLine, CountsOverLongLines) {
  // Three lines exceed the limit of 4,094 bytes: the 5,000 x's, the 4,095 y's and the 4,095 z's.
  // The last has no line end and is counted all the same.
  const std::string bytes = "a\r\n" + Repeat(5000, 'x') + "\r\n" + Repeat(4095, 'y') + "\r\nb\r\n" + Repeat(4095, 'z');
  LogLineReader reader;
  reader.OpenBytes(bytes);
  EXPECT_EQ(AllLines(reader, ""), (Lines{"a", "b"}));
  EXPECT_EQ(reader.overLongLines(), 3u);

  // A trailer after the last line's Ctrl-Z is no line at all, however long.
  LogLineReader trailer;
  const std::string trailed = "a\r\nb\x1A" + Repeat(9000, 't');
  trailer.OpenBytes(trailed);
  EXPECT_EQ(AllLines(trailer, ""), (Lines{"a", "b"}));
  EXPECT_EQ(trailer.overLongLines(), 0u);
}

TEST(NextLogLine, AfterTheEndTheNextCallReadsTheFileAgain) {
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("AUTOSIG.FEB", "a\r\nb\r\n");
  LogLineReader reader;
  EXPECT_EQ(AllLines(reader, "AUTOSIG.FEB"), (Lines{"a", "b"}));
  EXPECT_EQ(AllLines(reader, "AUTOSIG.FEB"), (Lines{"a", "b"}));
}

TEST(NextLogLine, OnlyAnOrdinaryFileHasLines) {
  testkit::ScratchDirectory scratch;
  std::filesystem::create_directory("AUTOSIG.MAR");
  // An assertion, because without the pipe the name would be missing and the check below would
  // pass without trying a pipe.
  ASSERT_EQ(::mkfifo("AUTOSIG.APR", 0644), 0);
  // One reader serves all the names, so a name that gives no lines must not keep it from opening
  // the next one.
  LogLineReader reader;
  EXPECT_EQ(AllLines(reader, "AUTOSIG.JAN"), Lines{});
  EXPECT_EQ(AllLines(reader, "AUTOSIG.MAR"), Lines{});
  EXPECT_EQ(AllLines(reader, "AUTOSIG.APR"), Lines{});  // a pipe with no writer: no wait
  if (std::filesystem::exists("/dev/zero")) {
    std::filesystem::create_symlink("/dev/zero", "AUTOSIG.MAY");
    EXPECT_EQ(AllLines(reader, "AUTOSIG.MAY"), Lines{});  // endless bytes: not read at all
  }
  testkit::WriteFile("AUTOSIG.JUN", "a\r\n");
  std::filesystem::create_symlink("AUTOSIG.JUN", "AUTOSIG.JUL");
  EXPECT_EQ(AllLines(reader, "AUTOSIG.JUL"), Lines{"a"});  // a link to a file is that file
}

TEST(NextLogLine, ReadErrorEndsTheLogAndKeepsWhatWasRead) {
  const std::string bytes = "a\r\nb\r\n" + Repeat(6000, 'c') + "\r\nd\r\n";
  // "a\r\nb\r\n" is 6 bytes, so a failure after 5 leaves "b" with its CR but no LF. At a true end
  // of file that lone CR would be dropped and "b" kept; after a read error the last line's rules
  // do not apply. The 6,000 c's are over-long and appear in no case.
  const struct {
    size_t failAfter;
    Lines lines;
  } cases[] = {
      {5, {"a"}},          // "b" is not complete when the read fails
      {6, {"a", "b"}},     // the failure comes with the next block
      {4096, {"a", "b"}},  // in the middle of the long line
      {bytes.size(), {"a", "b", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failAfter);
    LogLineReader reader;
    reader.OpenBytes(bytes, c.failAfter);
    EXPECT_EQ(AllLines(reader, ""), c.lines);
    EXPECT_EQ(LinesCutFromTheBuffer(bytes, c.failAfter), c.lines);
  }
}

// The rules over the whole text at once, without a block buffer: what the buffered reader must
// give for any bytes.
Lines PlainLines(const std::string& bytes) {
  Lines lines;
  size_t start = 0;
  // A CR as the very last byte is no line end here, as it has no partner; it is left to the last
  // line's rules. Writing i + 1 also keeps the bound right for empty text, where size() - 1 would
  // wrap.
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\r') continue;
    if (i - start <= kLongestLogLine) lines.push_back(bytes.substr(start, i - start));
    // Runs for over-long lines too, which are dropped but still passed over. The extra ++i keeps
    // the partner from being taken as a line end: in "a\r\r\r\n" the CR at 1 takes the one at 2,
    // and the CR at 3 then ends an empty line.
    start = i + 2;
    ++i;
  }
  // Text that ends with a line end has no last line. The return also keeps last.back() below from
  // meeting an empty string.
  if (start >= bytes.size()) return lines;
  std::string last = bytes.substr(start);
  // The Ctrl-Z cut comes before the length is judged.
  if (last.find('\x1A') != std::string::npos) {
    last = last.substr(0, last.find('\x1A'));
  } else if (last.back() == '\r') {
    last.pop_back();
  }
  if (last.size() > kLongestLogLine) return lines;
  // An empty last line is no line, unlike an empty one with a line end: "\r" gives nothing, "\r\n"
  // gives one empty line.
  if (!last.empty()) lines.push_back(last);
  return lines;
}

// The line end is searched 16 bytes at a time: lines of every length near the block sizes, and
// line ends at every place near the end of the 4,096-byte buffer.
TEST(NextLogLine, LineEndsAtEveryPlaceOfTheSearchBlocks) {
  // Each line has its own letter, so bytes taken from a neighbouring line show up in the
  // comparison.
  for (size_t length = 0; length <= 80; ++length) {
    for (const char* trailer : {"", "\r", "\r\n", "\x1A"}) {
      std::string bytes;
      for (int line = 0; line < 3; ++line) bytes += Repeat(length, static_cast<char>('a' + line)) + "\r\n";
      bytes += Repeat(length, 'z') + trailer;
      SCOPED_TRACE(bytes);
      ASSERT_EQ(LinesOfBytes(bytes), PlainLines(bytes));
    }
  }
  // The first two lines hold before bytes together and their line ends 4 more, so the x line
  // starts at before + 4, from 4,004 to 4,100. For 4,000 that is 23 p's and 3,977 q's. The q line
  // never exceeds 4,074 bytes, so it is not dropped as over-long.
  for (size_t before = 4000; before <= 4096; ++before) {
    for (size_t length : {1, 14, 15, 16, 17, 31, 32, 33, 40}) {
      const std::string bytes = Repeat(before % 97, 'p') + "\r\n" + Repeat(before - before % 97, 'q') + "\r\n" +
                                Repeat(length, 'x') + "\r\n" + Repeat(length, 'y') + "\r\nlast";
      SCOPED_TRACE(before);
      SCOPED_TRACE(length);
      ASSERT_EQ(LinesOfBytes(bytes), PlainLines(bytes));
    }
  }
}

TEST(NextLogLine, RandomBytesGiveTheLinesOfThePlainRules) {
  // The fixed seed repeats the same rounds on each run, so the round number in a failure's trace
  // can be found again.
  std::mt19937 random(19940315);
  // CR and LF stand twice to make line ends more frequent.
  const char alphabet[] = {'\r', '\r', '\n', '\n', '\x1A', '\0', ',', ' ', 'a', 'Z', '5', '.'};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    // Every tenth round may span several blocks; the others stay short unless a long run is added.
    const size_t length = random() % (round % 10 == 0 ? 20000 : 300);
    while (bytes.size() < length) {
      // Long runs without a CR now and then, to reach over-long lines and block boundaries.
      if (random() % 64 == 0) {
        // A run may carry the text up to 4,998 bytes past length, so even a short round can hold
        // an over-long line.
        bytes.append(random() % 5000, static_cast<char>('A' + random() % 26));
      } else {
        bytes.push_back(random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % sizeof alphabet]);
      }
    }
    SCOPED_TRACE(round);
    const Lines lines = LinesOfBytes(bytes);
    ASSERT_EQ(lines, PlainLines(bytes));
    ASSERT_EQ(LinesCutFromTheBuffer(bytes), lines);
    for (const std::string& line : lines) {
      ASSERT_LE(line.size(), kLongestLogLine);
      // A CR either ends a line or is dropped as the last byte, so none may remain inside a line.
      ASSERT_EQ(line.find('\r'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tollix
