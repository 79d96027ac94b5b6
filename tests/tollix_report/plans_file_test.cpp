// The plans file: every key read into its plan, numbers rounded as written, the defaults, and a
// table of wrong files with the message each one gives.
#include <gtest/gtest.h>

#include <string>

#include "support/test_rig.h"
#include "tollix_report/plans_file.h"
#include "tollix_report/toml_ascii.h"

namespace tollix {
namespace {

// A forum name in the form a plan holds it: the bytes of text over a blank name, so that "A B"
// becomes those three bytes and five blanks. The bytes are copied as they are, with no change of
// case or character set, so a test gives them upper-cased and in the PC character set already. The
// text must have at most 8 bytes, since the copy has no check of its own.
Name8 Name(std::string_view text) {
  Name8 name = kBlankName;
  std::copy(text.begin(), text.end(), name.begin());
  return name;
}

// The second argument is the name that messages begin with, which is why the expected ones below
// start with "plans.toml:". No file of that name is opened for these tests.
PlansReading Parse(std::string_view text) { return ParsePlans(text, "plans.toml"); }

// Both ways to write rates are read here: [[plan.rates]] tables in the first plan, a list of
// inline tables in the second. The first plan sets each optional key to something other than its
// default, so a key that was dropped would show.
TEST(PlansFile, ReadsEveryKeyOfAPlanAndItsRates) {
  const PlansReading read = Parse(R"(# two plans
[[plan]]
name = "Evening Saver"
monthly_fee = 9.95
included_hours = 2.5
cycle_day = 15
free_forums = ["helpdesk", "Café", "A B"]
increment_minutes = 0.5
minimum_minutes = 1
[[plan.rates]]
baud = 2400
dollars_an_hour = 4.5
[[plan.rates]]
baud = 2400
dollars_an_hour = 3
from = 1994-03-01
[[plan.rates]]
baud = "other"
dollars_an_hour = 6.0

[[plan]]
name = "Flat"
rates = [{ baud = "other", dollars_an_hour = 1.234 }]
)");
  // Asserted, not just expected: a reading with an error holds no plans, and the lines below index
  // into them.
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.plans.size(), 2u);
  const Plan& saver = read.plans[0];
  EXPECT_EQ(saver.name, "Evening Saver");
  EXPECT_EQ(saver.feeCents, 995);
  // 2.5 hours of 600 tenths of a minute each are 1500.
  EXPECT_EQ(saver.includedTenths, 1500);
  EXPECT_EQ(saver.cycleDay, 15);
  // Upper-cased a to z, in the PC character set (é is 0x82 there), padded to 8.
  EXPECT_EQ(saver.freeForums, (std::vector<Name8>{Name("HELPDESK"), Name("CAF\x82"), Name("A B")}));
  // Minutes are held in tenths, so 0.5 is 5 and the minimum of 1 below is 10.
  EXPECT_EQ(saver.incrementTenths, 5);
  EXPECT_EQ(saver.minimumTenths, 10);
  ASSERT_EQ(saver.rates.size(), 3u);
  EXPECT_FALSE(saver.rates[0].other);
  EXPECT_EQ(saver.rates[0].baud, 2400);
  // Dollars an hour are held in thousandths, so 4.5 is 4500. The fee above is in cents instead,
  // 9.95 being 995.
  EXPECT_EQ(saver.rates[0].thousandths, 4500);
  // Two rates of 2400 baud stand side by side because one has no date and the other starts on
  // 1994-03-01. The same baud with the same start would be refused as a duplicate. The rates keep
  // the order of the file, which the indexes here rely on.
  EXPECT_FALSE(saver.rates[0].from.has_value());
  // The parentheses around the date keep the macro from taking the commas in its braces as
  // separators of arguments.
  EXPECT_EQ(saver.rates[1].from, (CivilDate{1994, 3, 1}));
  EXPECT_EQ(saver.rates[1].thousandths, 3000);
  EXPECT_TRUE(saver.rates[2].other);
  EXPECT_EQ(saver.rates[2].thousandths, 6000);

  // The defaults make a plan that bills plainly: no fee, no included time, cycles from the 1st,
  // steps of a tenth of a minute and no minimum. Its rate of 1.234 uses all three decimals that
  // thousandths can hold.
  const Plan& flat = read.plans[1];  // every default
  EXPECT_EQ(flat.name, "Flat");
  EXPECT_EQ(flat.feeCents, 0);
  EXPECT_EQ(flat.includedTenths, 0);
  EXPECT_EQ(flat.cycleDay, 1);
  EXPECT_TRUE(flat.freeForums.empty());
  EXPECT_EQ(flat.incrementTenths, 1);
  EXPECT_EQ(flat.minimumTenths, 0);
  ASSERT_EQ(flat.rates.size(), 1u);
  EXPECT_EQ(flat.rates[0].thousandths, 1234);
}

// Numbers round half up as they are written, which a float's binary value would not always do
// (9.995 is held as 9.99499...), and an integer is as good as a float.
TEST(PlansFile, NumbersRoundHalfUpAsWritten) {
  // One row sets four keys with different scales. In the first row 0.0025 hours times 600 is 1.5
  // tenths, which goes up to 2, and 1.2345 dollars is 1234.5 thousandths, which goes up to 1235.
  // In the second row 0.0024 hours is 1.44 tenths, which goes down to 1. The row that starts with
  // 100000 holds the highest value each key takes, so the limits themselves are allowed. The last
  // row has exponents: 1.5e-1 hours is 0.15 times 600, or 90.
  const struct {
    const char* fee;
    int64_t cents;
    const char* hours;
    int64_t includedTenths;
    const char* rate;
    int64_t thousandths;
    const char* minimum;
    int64_t minimumTenths;
  } cases[] = {
      {"9.995", 1000, "0.0025", 2, "1.2345", 1235, "0.05", 1},  // ties go up
      {"9.994", 999, "0.0024", 1, "1.2344", 1234, "0.04", 0},
      {"10", 1000, "1", 600, "12", 12000, "3", 30},
      {"0.0", 0, "0", 0, "0", 0, "0.0", 0},
      {"100000", 10000000, "10000", 6000000, "10000", 10000000, "1440", 14400},
      {"1e2", 10000, "1.5e-1", 90, "2.5E0", 2500, "7.25", 73},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fee) + " " + c.hours + " " + c.rate + " " + c.minimum);
    // The numbers are put into the file as text, not printed from a double, so the reader gets
    // exactly the digits of the table. A conversion here would round before the code under test
    // could.
    const PlansReading read = Parse(std::string("[[plan]]\nname = \"P\"\nmonthly_fee = ") + c.fee +
                                    "\nincluded_hours = " + c.hours + "\nminimum_minutes = " + c.minimum +
                                    "\nrates = [{baud = \"other\", dollars_an_hour = " + c.rate + "}]\n");
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.plans[0].feeCents, c.cents);
    EXPECT_EQ(read.plans[0].includedTenths, c.includedTenths);
    EXPECT_EQ(read.plans[0].rates[0].thousandths, c.thousandths);
    EXPECT_EQ(read.plans[0].minimumTenths, c.minimumTenths);
  }
}

// A plan's baud is a signed 16-bit number, as is the baud of a record, so the two can be compared
// only if both wrap in the same way. 38400 becomes 38400 - 65536 = -27136, and 65535 becomes -1.
// Baud 0 is a baud like others and is not taken for "other".
TEST(PlansFile, BaudsKeepTheirLow16BitsAsTheRecordsDo) {
  const PlansReading read = Parse(
      "[[plan]]\nname = \"P\"\nrates = [{baud = 38400, dollars_an_hour = 1}, {baud = 65535, dollars_an_hour = 2},"
      " {baud = 0, dollars_an_hour = 3}, {baud = \"other\", dollars_an_hour = 4}]\n");
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.plans[0].rates[0].baud, static_cast<int16_t>(38400 - 65536));
  EXPECT_EQ(read.plans[0].rates[1].baud, -1);
  EXPECT_EQ(read.plans[0].rates[2].baud, 0);
}

// The smallest rates a plan can have. It is a key of the plan itself, so it has to come before any
// [[plan.rates]] header, after which keys would belong to that rate.
constexpr const char* kOther = "rates = [{ baud = \"other\", dollars_an_hour = 1 }]\n";

std::string PlanWith(const std::string& lines) { return "[[plan]]\nname = \"P\"\n" + lines + kOther; }
// A plan with the rate's keys (line 3, from column 11) beside its "other" rate.
std::string WithRate(const std::string& keys) {
  // The "other" rate comes after the given one on the same line, so it does not move the columns,
  // and the plan has no second fault that could be named instead.
  return "[[plan]]\nname = \"P\"\nrates = [{" + keys + "}, {baud = \"other\", dollars_an_hour = 1}]\n";
}
const std::string kOtherTable = "[[plan.rates]]\nbaud = \"other\"\ndollars_an_hour = 1\n";

// A wrong value is reported where the value starts: "monthly_fee = " is 14 characters, so its
// value is at column 15. A missing key has no place of its own, so the message points to the table
// that lacks it, as 1:1 for a plan without a name. A bad entry of free_forums is reported at the
// start of the list, not at the entry.
TEST(PlansFile, AWrongFileIsOneMessageWithItsLineAndColumn) {
  const struct {
    const char* what;
    // A std::string and not a pointer, since one case has a NUL inside and gives its length, 22
    // bytes; read as a C string it would end there.
    std::string text;
    // Compared whole, position and wording. Where it goes on with "error while parsing", the words
    // are those of the TOML parser, so a change of the library's texts shows up here as well.
    const char* message;
  } cases[] = {
      {"syntax", "[[plan]]\nname = \n", "plans.toml:2:8: error while parsing key-value pair: expected value, saw '\\n'"},
      {"a key twice", "[[plan]]\nname = \"A\"\nname = \"B\"\n",
       "plans.toml:3:8: error while parsing key-value pair: cannot redefine existing string 'name'"},
      {"not UTF-8", "[[plan]]\nname = \"\xff\"\n", "plans.toml:2:9: bytes that are no UTF-8 character"},
      {"a NUL", std::string("[[plan]]\nname = \"a\0b\"\n", 22),
       "plans.toml:2:10: error while parsing string: unescaped control characters other than TAB (U+0009) are "
       "explicitly prohibited"},
      {"empty", "", "plans.toml:1:1: no [[plan]] table: the file holds no plan"},
      {"comments only", "# nothing\n\n", "plans.toml:1:1: no [[plan]] table: the file holds no plan"},
      {"another top-level key", "currency = \"USD\"\n" + PlanWith(""),
       "plans.toml:1:1: unknown key \"currency\": the file holds [[plan]] tables"},
      {"a [plan] table", "[plan]\nname = \"P\"\n", "plans.toml:1:1: plan must be [[plan]] tables"},
      {"plan a list of texts", "plan = [\"P\"]\n", "plans.toml:1:9: plan must be [[plan]] tables"},
      {"an unknown key", PlanWith("colour = \"red\"\n"), "plans.toml:3:1: unknown key \"colour\" in a plan"},
      {"no name", "[[plan]]\nmonthly_fee = 1\n" + std::string(kOther), "plans.toml:1:1: a plan needs a name"},
      {"a name of a number", "[[plan]]\nname = 5\n" + std::string(kOther),
       "plans.toml:2:8: name must be a text of printable characters, not only blanks"},
      {"a blank name", "[[plan]]\nname = \"  \"\n" + std::string(kOther),
       "plans.toml:2:8: name must be a text of printable characters, not only blanks"},
      {"a control character", "[[plan]]\nname = \"A\\u0007\"\n" + std::string(kOther),
       "plans.toml:2:8: name must be a text of printable characters, not only blanks"},
      {"TOLLIX.CNF", "[[plan]]\nname = \"TOLLIX.CNF\"\n" + std::string(kOther),
       "plans.toml:2:8: a plan cannot be named TOLLIX.CNF: that line is the setup's own"},
      {"a name twice", PlanWith("") + PlanWith(""), "plans.toml:5:8: a plan named \"P\" is already at line 2"},
      {"a negative fee", PlanWith("monthly_fee = -1\n"), "plans.toml:3:15: monthly_fee must be dollars from 0 to 100000"},
      {"a fee of text", PlanWith("monthly_fee = \"9.95\"\n"), "plans.toml:3:15: monthly_fee must be dollars from 0 to 100000"},
      {"a fee too high", PlanWith("monthly_fee = 100000.01\n"),
       "plans.toml:3:15: monthly_fee must be dollars from 0 to 100000"},
      {"nan", PlanWith("monthly_fee = nan\n"), "plans.toml:3:15: monthly_fee must be dollars from 0 to 100000"},
      {"inf hours", PlanWith("included_hours = inf\n"), "plans.toml:3:18: included_hours must be hours from 0 to 10000"},
      {"cycle day 0", PlanWith("cycle_day = 0\n"), "plans.toml:3:13: cycle_day must be a whole number from 1 to 28"},
      {"cycle day 29", PlanWith("cycle_day = 29\n"), "plans.toml:3:13: cycle_day must be a whole number from 1 to 28"},
      {"cycle day 1.5", PlanWith("cycle_day = 1.5\n"), "plans.toml:3:13: cycle_day must be a whole number from 1 to 28"},
      {"free forums a text", PlanWith("free_forums = \"HELPDESK\"\n"),
       "plans.toml:3:15: free_forums must be a list of forum names of 1 to 8 characters of the PC character set"},
      {"a free forum too long", PlanWith("free_forums = [\"A\", \"NINELONGS\"]\n"),
       "plans.toml:3:15: free_forums must be a list of forum names of 1 to 8 characters of the PC character set"},
      {"an empty free forum", PlanWith("free_forums = [\"\"]\n"),
       "plans.toml:3:15: free_forums must be a list of forum names of 1 to 8 characters of the PC character set"},
      {"no PC character", PlanWith("free_forums = [\"\xe2\x82\xac\"]\n"),
       "plans.toml:3:15: free_forums must be a list of forum names of 1 to 8 characters of the PC character set"},
      {"an increment of 0.25", PlanWith("increment_minutes = 0.25\n"),
       "plans.toml:3:21: increment_minutes must be minutes from 0.1 to 1440, a multiple of 0.1"},
      {"an increment of 0", PlanWith("increment_minutes = 0\n"),
       "plans.toml:3:21: increment_minutes must be minutes from 0.1 to 1440, a multiple of 0.1"},
      {"a minimum too long", PlanWith("minimum_minutes = 1441\n"),
       "plans.toml:3:19: minimum_minutes must be minutes from 0 to 1440"},
      {"no rates", "[[plan]]\nname = \"P\"\n",
       "plans.toml:1:1: a plan needs an \"other\" rate without from, the rate of every other baud"},
      {"only a dated other", "[[plan]]\nname = \"P\"\n[[plan.rates]]\nbaud = \"other\"\ndollars_an_hour = 1\nfrom = 1994-01-01\n",
       "plans.toml:1:1: a plan needs an \"other\" rate without from, the rate of every other baud"},
      {"rates a table", "[[plan]]\nname = \"P\"\n[plan.rates]\nbaud = \"other\"\ndollars_an_hour = 1\n",
       "plans.toml:3:1: rates must be a list of tables ([[plan.rates]])"},
      {"a rate of a number", "[[plan]]\nname = \"P\"\nrates = [5]\n",
       "plans.toml:3:10: rates must be a list of tables ([[plan.rates]])"},
      {"a rate without a baud", "[[plan]]\nname = \"P\"\nrates = [{dollars_an_hour = 1}, {baud = \"other\", dollars_an_hour = 1}]\n",
       "plans.toml:3:10: a rate needs a baud (a number, or \"other\")"},
      {"a rate without dollars", "[[plan]]\nname = \"P\"\n[[plan.rates]]\nbaud = \"other\"\n",
       "plans.toml:3:1: a rate needs dollars_an_hour"},
      {"an unknown key in a rate", WithRate("baud = 300, dollars_an_hour = 1, until = 1994-05-01"),
       "plans.toml:3:44: unknown key \"until\" in a rate"},
      {"baud 65536", WithRate("baud = 65536, dollars_an_hour = 1"),
       "plans.toml:3:18: baud must be a whole number from 0 to 65535 or \"other\""},
      {"baud \"others\"", WithRate("baud = \"others\", dollars_an_hour = 1"),
       "plans.toml:3:18: baud must be a whole number from 0 to 65535 or \"other\""},
      {"a rate too high", WithRate("baud = 300, dollars_an_hour = 10000.5"),
       "plans.toml:3:41: dollars_an_hour must be dollars from 0 to 10000"},
      {"from a date and time", WithRate("baud = 300, dollars_an_hour = 1, from = 1994-03-01T00:00:00"),
       "plans.toml:3:51: from must be a date, such as 1994-03-01"},
      {"from a text", WithRate("baud = 300, dollars_an_hour = 1, from = \"1994-03-01\""),
       "plans.toml:3:51: from must be a date, such as 1994-03-01"},
      {"no such day", WithRate("baud = 300, dollars_an_hour = 1, from = 1994-02-30"),
       "plans.toml:3:61: error while parsing date: expected day between 1 and 28 (inclusive), saw 30"},
      {"a rate twice",
       "[[plan]]\nname = \"P\"\nrates = [\n {baud = 300, dollars_an_hour = 1, from = 1994-03-01},\n"
       " {baud = 300, dollars_an_hour = 2, from = 1994-03-01},\n {baud = \"other\", dollars_an_hour = 1}]\n",
       "plans.toml:5:2: a rate of baud 300 from 1994-03-01 is already at line 4"},
      {"two others", "[[plan]]\nname = \"P\"\n" + kOtherTable + kOtherTable,
       "plans.toml:6:1: an \"other\" rate without from is already at line 3"},
      // A fault in the rates is named, not the missing "other" rate that follows from it.
      {"an unknown key in the other rate", "[[plan]]\nname = \"P\"\n" + kOtherTable + "per = 1\n",
       "plans.toml:6:1: unknown key \"per\" in a rate"},
      // Of several faults the first in the file is named, whatever the order of the keys.
      {"the first fault", "[[plan]]\nname = \"P\"\nzeta = 1\nalpha = 2\n" + std::string(kOther),
       "plans.toml:3:1: unknown key \"zeta\" in a plan"},
      {"a long line", PlanWith("# " + std::string(1023, 'x') + "\n"), "plans.toml:3:1025: a line longer than 1024 bytes"},
      // Characters that toml++ would test for Unicode blanks, where its test is undefined: only
      // those that have an ASCII form reach it.
      {"a letter other than ASCII in a key", "[[plan]]\nname = \"P\"\nrat\xc4\xbe = 1\n",
       "plans.toml:3:4: a character other than ASCII outside a string or a comment"},
      {"after a value", PlanWith("monthly_fee = 1\xc2\xa7\n"),
       "plans.toml:3:16: a character other than ASCII outside a string or a comment"},
      {"after a backslash", "[[plan]]\nname = \"\"\"P\\\xc3\xa9\"\"\"\n",
       "plans.toml:2:13: a character other than ASCII after a backslash: no escape begins so"},
      {"in a literal string", PlanWith("free_forums = ['\xc3\xa9t\xc3\xa9']\n"),
       "plans.toml:3:17: a character other than ASCII in a literal string ('...'): write it in a basic string (\"...\")"},
      {"in a multi-line literal string", PlanWith("free_forums = ['''\n\xc3\xa9''']\n"),
       "plans.toml:4:1: a character other than ASCII in a literal string ('...'): write it in a basic string (\"...\")"},
      {"a fault after a character other than ASCII is at the file's column",
       "[[plan]]\nname = \"\xc3\xa9\xf0\x9f\x98\x80\" x\n", "plans.toml:2:13: error while parsing key-value pair: expected a comment or whitespace, saw 'x'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PlansReading read = Parse(c.text);
    EXPECT_EQ(read.error, c.message);
    EXPECT_TRUE(read.plans.empty());  // nothing is half read
  }
}

// Characters other than ASCII in basic strings of both kinds and in comments are read as
// written; the quotes that close a multi-line string end it, the two it may hold before them too.
TEST(PlansFile, CharactersOtherThanAsciiInStringsAndComments) {
  // The text starts with a UTF-8 byte order mark, which must not count as a character outside a
  // string. In the name, the backslash at the end of the line drops the line break and the two
  // blanks after it, so "ľ" follows the two quotes directly.
  const PlansReading read = Parse("\xEF\xBB\xBF# Caf\xc3\xa9 \xc2\xa7\n"
                                  "[[plan]]\n"
                                  "name = \"\"\"Caf\xc3\xa9 \"\"\\\n  \xc4\xbe\\\"\"\"\"\"\"  # \xc4\xbe\n"
                                  "free_forums = [\"\xc3\xa9t\xc3\xa9\", \"\"\"\xc3\xbc\"\"\", \"a\\\"\xc3\xa9\"]\n" +
                                  std::string(kOther));
  ASSERT_EQ(read.error, "");
  // Six quotes stand after "ľ" in the file: the first is escaped, the next two belong to the text
  // and the last three close it. That leaves three in the name.
  EXPECT_EQ(read.plans[0].name, "Caf\xc3\xa9 \"\"\xc4\xbe\"\"\"");
  // Only a to z are upper-cased: in "été" the t becomes T, while é stays the lower-case 0x82 of
  // the PC character set.
  EXPECT_EQ(read.plans[0].freeForums, (std::vector<Name8>{Name("\x82T\x82"), Name("\x81"), Name("A\"\x82")}));
}

// Characters other than ASCII in a basic string become escapes, which mean the same to the parser,
// and one in a comment becomes a question mark. Escapes are longer than what they stand for, so
// columns the parser reports must be turned back into those of the file.
TEST(AsciiToml, EscapesAndTheFilesColumns) {
  const AsciiToml ascii = ToAsciiToml("a = \"\xc3\xa9\xf0\x9f\x98\x80!\" # \xc3\xa9\nb = 1\n");
  EXPECT_EQ(ascii.fault, "");
  EXPECT_EQ(ascii.text, "a = \"\\u00E9\\U0001F600!\" # ?\nb = 1\n");
  const struct {
    uint32_t line, column, fileColumn;
  } places[] = {{1, 5, 5}, {1, 6, 6}, {1, 11, 6}, {1, 12, 7}, {1, 21, 7}, {1, 22, 8}, {1, 23, 9}, {2, 3, 3}};
  for (const auto& p : places) {
    SCOPED_TRACE(std::to_string(p.line) + ":" + std::to_string(p.column));
    EXPECT_EQ(ascii.FileColumn(p.line, p.column), p.fileColumn);
  }
}

TEST(PlansFile, ALineOfTheLimitIsRead) {
  // "# " and 1022 more are 1024 bytes, the longest line allowed. The table of wrong files has the
  // same line with one byte more.
  const PlansReading read = Parse(PlanWith("# " + std::string(1022, 'x') + "\n"));
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.plans.size(), 1u);
}

// Keys nested as deep as lines of the limit allow, in a table header and a dotted key under it,
// are refused without exhausting the stack.
TEST(PlansFile, KeysNestedAsDeepAsTheLinesAllow) {
  // The loop leaves room for "b]". With a limit of 1024 it stops at 1021 bytes, so the finished
  // header has 1023 and about 510 levels of tables.
  std::string header = "[";
  while (header.size() + 4 <= kPlansLineLimit) header += "a.";
  header += "b]";
  std::string key;
  while (key.size() + 7 <= kPlansLineLimit) key += "c.";
  // Five more bytes, which with the dot and letter of the last step are the 7 the loop keeps free.
  // The key adds some 510 levels below those of the header.
  key += "d = 1";
  // These two keep the test honest: lines much shorter than the limit would pass without reaching
  // the depth it is about. The loops keep them from going over it, which would give the message
  // about a long line instead.
  ASSERT_GE(header.size(), kPlansLineLimit - 1);
  ASSERT_GE(key.size(), kPlansLineLimit - 1);
  header += "\n";
  const PlansReading read = Parse(header + key);
  EXPECT_EQ(read.error, "plans.toml:1:2: unknown key \"a\": the file holds [[plan]] tables");
}

// The text is also a single line far over the line limit, so this message shows that the size is
// tested before the lines. It has no line or column, as it concerns the whole text.
TEST(PlansFile, ATextOverTheSizeLimitIsRefusedUnread) {
  const std::string text(kPlansFileLimit + 1, '#');
  EXPECT_EQ(Parse(text).error, "plans.toml: larger than 1 MB: no plans file is this large");
}

TEST(PlansFile, AFileThatCannotBeReadSaysWhy) {
  // Made before the files, which are written and read by relative paths.
  testkit::ScratchDirectory directory;
  testkit::WriteFile("plans.toml", PlanWith(""));
  std::filesystem::create_directory("folder");
  testkit::WriteFile("large.toml", std::string(kPlansFileLimit + 1, '#'));
  // Filled up with line breaks to exactly the size limit, which is still allowed. Empty lines add
  // no long line and nothing to the plan, so one plan is read.
  testkit::WriteFile("limit.toml", PlanWith("") + std::string(kPlansFileLimit - PlanWith("").size(), '\n'));
  const struct {
    const char* path;
    // The reasons after "cannot be read" are the system's own texts for its errors. An empty
    // message stands for a file that is read without error.
    const char* message;
  } cases[] = {
      {"missing.toml", "missing.toml: cannot be read: No such file or directory"},
      {"folder", "folder: cannot be read: Is a directory"},
      {"/dev/null", "/dev/null: not an ordinary file"},
      {"large.toml", "large.toml: larger than 1 MB: no plans file is this large"},
      {"limit.toml", ""},
      {"plans.toml", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const PlansReading read = ReadPlansFile(c.path);
    EXPECT_EQ(read.error, c.message);
    // A reading has either an error or plans: the good files hold one plan each, and a refused one
    // leaves none.
    EXPECT_EQ(read.plans.size(), read.error.empty() ? 1u : 0u);
  }
  // A file whose size says 0 is read to its end all the same: its text is no TOML.
  EXPECT_TRUE(ReadPlansFile("/proc/self/status").error.starts_with("/proc/self/status:1:"));
}

}  // namespace
}  // namespace tollix
