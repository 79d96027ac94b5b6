// Names, minutes and dollars as tollix-report writes them.
#include "tollix_report/report_values.h"

#include "console/cp437.h"

namespace tollix {

namespace {

// The decimal digits of the value with a point before its last `decimals` digits.
std::string WithPoint(uint64_t value, size_t decimals) {
  std::string digits = std::to_string(value);
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  digits.insert(digits.size() - decimals, 1, '.');
  return digits;
}

}  // namespace

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char byte : bytes) AppendUtf8(text, Cp437ToUnicode(static_cast<uint8_t>(byte)));
  return text;
}

std::string NameText(const Name8& name) {
  std::string_view bytes(name.data(), name.size());
  while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
  return Cp437ToUtf8(bytes);
}

std::string MinutesText(int64_t tenths) { return WithPoint(tenths > 0 ? static_cast<uint64_t>(tenths) : 0, 1); }

std::string DollarsText(int64_t cost) {
  // Costs are never below 0: no price or minutes are.
  return WithPoint(static_cast<uint64_t>(CentsOf(cost)), 2);
}

std::string SignedCentsText(int64_t cents) {
  const uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  return (cents < 0 ? "-" : "") + WithPoint(magnitude, 2);
}

std::string BaudText(int16_t baud) { return std::to_string(static_cast<uint16_t>(baud)); }

std::string Counted(uint64_t count, std::string_view singular, std::string_view plural) {
  return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

size_t Utf8Glyphs(std::string_view utf8) {
  size_t glyphs = 0;
  for (char c : utf8) glyphs += (c & 0xC0) != 0x80;
  return glyphs;
}

std::vector<const ReportLine*> ShownLines(const Report& report, bool zeros) {
  // The forum table is full when it fills every report line; CatchAll then holds the forums
  // beyond it.
  const bool catchAllHoldsForums = report.LastLine() == kReportLineCount - 1;
  const std::span<const ReportLine> lines = report.Lines();
  std::vector<const ReportLine*> shown;
  for (size_t k = 0; k < lines.size(); ++k) {
    const ReportLine& line = lines[k];
    const bool catchAll = IsForumReport(report.request.kind) && k == 0;
    if (HasMinutes(line) || (zeros && (!catchAll || catchAllHoldsForums))) shown.push_back(&line);
  }
  return shown;
}

std::array<std::string, 6> LineNumbers(const ReportLine& line) {
  return {MinutesText(line.class1Minutes), DollarsText(line.class1Cost), MinutesText(line.class2Minutes),
          DollarsText(line.class2Cost),    MinutesText(line.totalMinutes), DollarsText(line.totalCost)};
}

}  // namespace tollix
