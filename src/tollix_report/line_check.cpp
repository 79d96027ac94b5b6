// The fields of a log line against what they are meant to hold.
#include "tollix_report/line_check.h"

#include <algorithm>

#include "base/calendar.h"
#include "base/numbers.h"
#include "tollix_report/report_values.h"
#include "ingest/log_lines.h"
#include "ingest/log_record.h"

namespace tollix {

namespace {

// Finds where the record built from a log line departs from what the line says, and words each
// departure as a message. CheckLogLine cuts the line twice, into its comma parts and with
// SplitLogLine, settles how many fields were reached, then hands those that hold something to one
// check each. These checks, except the date's, set the field's text against the UsageRecord, and
// they append to the one LineCheck through Add and Fill. Findings on the number of fields and on
// blank ones thus come before those on values.
enum Finding { kFewFields, kManyFields, kEmptyField, kBlankField, kBadDate, kNoSuchDay, kOtherMonth, kBadTime,
               kLongTime, kBadBaud, kWideBaud, kBadMinutes, kNegativeMinutes, kTooManyMinutes, kLongForum,
               kTabInForum };

// Indexed by Finding, so both lists must keep the same order, and the number of {} in a message
// must match the texts its caller gives to Add.
constexpr std::string_view kMessages[] = {
    "{}, six expected: the missing ones are read as empty",
    "{}, six expected: those after the sixth are not read",
    "field {} ({}) is empty: it and the fields after it are read as empty",
    "field {} ({}) holds only blanks: read as empty",
    "date {} is not MM-DD-YYYY",
    "date {} has no such month or day",
    "date {} is not of this log's month ({})",
    "time {} gives {}, not HHMMSS",
    "time {} is longer than a mark and HH:MM:SS: read as {}",
    "baud {} is not a number: read as {}",
    "baud {} is more than 65535: read as {}",
    "minutes {} are not a number with one decimal, such as 12.3: {}",
    "minutes {} are below 0: counted as 0.0",
    "minutes {} are more than a record holds (3276.7): {}",
    "forum {} is longer than 8 characters: read as {}",
    "forum {} holds a TAB, which is kept as a character of the name",
};

constexpr std::string_view kFieldNames[] = {"", "date", "baud", "time", "not used", "minutes", "forum"};
constexpr std::string_view kMonthNames[] = {"", "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr size_t kQuotedBytes = 24;
constexpr size_t kTimeFieldLength = 9;  // a mark, then HH:MM:SS
constexpr int64_t kHighestBaud = 65535;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Nothing is checked here: the caller must already know that both bytes exist and are digits.
int TwoDigits(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The line up to a line feed or a Ctrl-Z in it: what they join to the line is told by their own
// findings, not again as fields too many or a name too long.
std::string_view UpToJoin(std::string_view text) { return text.substr(0, text.find_first_of("\n\x1A")); }

// Every comma-separated part of the line, however many.
std::vector<std::string_view> Parts(std::string_view text) {
  std::vector<std::string_view> parts;
  // Only a missing comma ends the loop, so n commas give n + 1 parts: "a," gives "a" and an empty
  // part, and an empty line gives one empty part.
  for (size_t from = 0;;) {
    const size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (comma == std::string_view::npos) return parts;
    from = comma + 1;
  }
}

void Add(LineCheck& check, Finding finding, std::initializer_list<std::string_view> texts) {
  check.findings.push_back(Fill(kMessages[finding], texts));
}

void CheckDate(LineCheck& check, std::string_view date, int month) {
  // The length is tested first because the tests after it index the text.
  const bool form = date.size() == 10 && IsDigit(date[0]) && IsDigit(date[1]) && IsDigit(date[3]) &&
                    IsDigit(date[4]) && std::all_of(date.begin() + 6, date.end(), IsDigit);
  if (!form) return Add(check, kBadDate, {Quoted(date)});
  const int m = TwoDigits(date, 0), d = TwoDigits(date, 3);
  const int year = TwoDigits(date, 6) * 100 + TwoDigits(date, 8);
  // Returning here leaves check.year at 0, which keeps an impossible date out of the comparison of
  // years in log_check.cpp.
  if (d < 1 || d > DaysInMonth(year, m)) return Add(check, kNoSuchDay, {Quoted(date)});
  // Set before the month is compared, so a real date of another month still counts for its year.
  check.year = year;
  if (m != month) Add(check, kOtherMonth, {std::string(date), std::string(kMonthNames[month])});
}

void CheckTime(LineCheck& check, std::string_view time, const UsageRecord& record) {
  const std::string_view text(record.timeText.data(), record.timeText.size());
  const bool digits = std::all_of(text.begin(), text.end(), IsDigit);
  // The digit test must come first, as TwoDigits gives nonsense for other characters.
  if (!digits || TwoDigits(text, 0) >= 24 || TwoDigits(text, 2) >= 60 || TwoDigits(text, 4) >= 60) {
    return Add(check, kBadTime, {Quoted(time), Quoted(text)});
  }
  // The time is cut from the field's second, third, fifth and sixth bytes and its last two.
  const std::string_view field = WithoutTrailingBlanks(time);
  // With the cut described above, " 14:05:0912" (11 bytes) is read as 14:05:12, a valid time that
  // the line did not mean.
  if (field.size() > kTimeFieldLength) {
    const std::string kept{text[0], text[1], ':', text[2], text[3], ':', text[4], text[5]};
    Add(check, kLongTime, {Quoted(time), kept});
  }
}

void CheckBaud(LineCheck& check, std::string_view baud, const UsageRecord& record, const SetupState& setup) {
  const std::string_view text = WithoutTrailingBlanks(baud);
  // Blanks between digits are let through, so "12 00" counts as the number 1200; at least one
  // digit is needed.
  const bool number = std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == ' '; }) &&
                      std::any_of(text.begin(), text.end(), IsDigit);
  const int16_t read = record.baud.Get();
  if (!number) return Add(check, kBadBaud, {Quoted(baud), BaudText(read)});
  int64_t written = 0;
  for (char c : text) {
    // Adding digits stops once the value passes 65535, so a long run of digits cannot overflow:
    // "1234567" stops at 123456, which is enough for the test below.
    if (IsDigit(c) && written <= kHighestBaud) written = written * 10 + (c - '0');
  }
  if (written > kHighestBaud) return Add(check, kWideBaud, {Quoted(baud), BaudText(read)});
  // Bauds are compared as signed 16-bit values, where 38400 is -27136; the cast gives 38400 back
  // for the note.
  if (read != setup.baud1 && read != setup.baud2) check.otherBaud = static_cast<uint16_t>(read);
}

void CheckForum(LineCheck& check, std::string_view forum, const UsageRecord& record) {
  const std::string_view text = WithoutTrailingBlanks(forum);
  const std::string_view kept = WithoutTrailingBlanks(std::string_view(record.forumName.data(), record.forumName.size()));
  // Only the part that fits the record's name is searched, since a TAB after it is not kept. A
  // name can get this finding and the one for its length.
  if (text.substr(0, record.forumName.size()).find('\t') != std::string_view::npos) {
    Add(check, kTabInForum, {Quoted(text)});
  }
  if (text.size() > record.forumName.size()) Add(check, kLongForum, {Quoted(text), Quoted(kept)});
}

// Digits, a point and one digit: "12.3", ".5".
bool IsTenths(std::string_view text) {
  const size_t point = text.find('.');
  // The first point must be the last byte but one, so "5.", "12.34" and "1.2.3" all fail.
  return point != std::string_view::npos && point + 2 == text.size() && IsDigit(text.back()) &&
         std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(point), IsDigit);
}

void CheckMinutes(LineCheck& check, std::string_view minutes, const UsageRecord& record) {
  const std::string_view text = WithoutTrailingBlanks(minutes);
  const int16_t read = record.minutes.Get();
  // Must precede the IsTenths test below, which refuses the minus sign and would report "-3.5" as
  // not a number.
  if (text.size() > 1 && text[0] == '-' && IsTenths(text.substr(1))) return Add(check, kNegativeMinutes, {Quoted(minutes)});
  const std::string readAs = read < 0 ? "counted as 0.0" : "read as " + MinutesText(read);
  if (!IsTenths(text)) return Add(check, kBadMinutes, {Quoted(minutes), readAs});
  int64_t meant = 0;
  for (char c : text) {
    // Skipping the point gives tenths, so "12.3" becomes 123; the bound keeps long numbers from
    // overflowing.
    if (c != '.' && meant <= 32767) meant = meant * 10 + (c - '0');
  }
  // The record holds 16 signed bits: "3276.8" means 32768, which no value of read can equal.
  if (meant != read) Add(check, kTooManyMinutes, {Quoted(minutes), readAs});
}

}  // namespace

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> texts) {
  std::string filled;
  auto next = texts.begin();
  for (size_t at = 0; at < pattern.size(); ++at) {
    // Only the pattern is scanned, never the inserted texts, so a {} quoted from a log stays as it
    // is. Once the texts run out, any further {} is copied literally.
    if (pattern.compare(at, 2, "{}") == 0 && next != texts.end()) {
      filled += *next++;
      ++at;
    } else {
      filled += pattern[at];
    }
  }
  return filled;
}

std::string Quoted(std::string_view text) {
  const bool cut = text.size() > kQuotedBytes;
  std::string quoted(1, '"');
  // Cut before the conversion, while a character is still one byte; cutting the UTF-8 could split
  // a character.
  quoted += Cp437ToUtf8(text.substr(0, kQuotedBytes));
  quoted += cut ? "...\"" : "\"";
  return quoted;
}

LineCheck CheckLogLine(std::string_view text, int month, const SetupState& setup) {
  LineCheck check;
  const std::vector<std::string_view> parts = Parts(text);
  const LogFields fields = SplitLogLine(text);
  const UsageRecord record = BuildUsageRecord(fields);
  // The splitting ends at the first empty field: it and every field after it are empty.
  size_t reached = std::min<size_t>(parts.size(), 6);
  for (size_t k = 1; k <= reached; ++k) {
    if (parts[k - 1].empty()) {
      Add(check, kEmptyField, {std::to_string(k), kFieldNames[k]});
      // Lowering the bound also ends the loop, so only the first empty field is reported.
      reached = k - 1;
    }
  }
  // After an empty field, reached is below parts.size(), so that line is not also reported as too
  // short.
  if (reached == parts.size() && reached < 6) Add(check, kFewFields, {Counted(reached, "field", "fields")});
  // Two six-field lines joined by a line feed make 11 parts, but only the 6 before the join are
  // counted here.
  if (const size_t own = Parts(UpToJoin(text)).size(); reached == 6 && own > 6) {
    Add(check, kManyFields, {Counted(own, "field", "fields")});
  }
  for (size_t k = 1; k <= reached; ++k) {
    if (k != 4 && fields[k].empty()) Add(check, kBlankField, {std::to_string(k), kFieldNames[k]});
  }
  // Fields already reported as empty or blank are left out, so they get no second finding about
  // their value.
  const auto present = [&](size_t k) { return k <= reached && !fields[k].empty(); };
  if (present(1)) CheckDate(check, fields[1], month);
  if (present(2)) CheckBaud(check, fields[2], record, setup);
  if (present(3)) CheckTime(check, fields[3], record);
  if (present(5)) CheckMinutes(check, fields[5], record);
  if (present(6)) CheckForum(check, UpToJoin(fields[6]), record);
  return check;
}

}  // namespace tollix
