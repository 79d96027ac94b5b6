// The text of a report line: its name and three pairs of minutes and dollar columns.
#include "reports/report_text.h"

#include <cstdint>

#include "base/numbers.h"

namespace tollix {

namespace {

constexpr size_t kLineLength = 69;

// The field's first character is the number field's own overflow mark, which the column does
// not show; a sum too wide for the column shows stars rather than digits cut off on the left.
bool Overflowed(const std::string& field) { return field[0] == '%'; }

}  // namespace

std::string MinutesField(int64_t tenths) {
  if (tenths <= 0) return std::string(7, ' ');
  const std::string field = PaddedNumberField(tenths, kMask7);
  if (Overflowed(field)) return std::string(7, '*');
  std::string text = field.substr(1, 5);
  text.push_back('.');
  text.push_back(field[6] == ' ' ? '0' : field[6]);
  return text;
}

std::string DollarField(int64_t cost) {
  // A sum so large that the rounding itself would overflow is far too wide for the column.
  if (cost > INT64_MAX - 50) return std::string(8, '*');
  const int64_t rounded = cost + 50;  // half a cent rounds up once the last two digits go
  if (rounded <= 50) return std::string(8, ' ');
  const std::string field = PaddedNumberField(rounded, kMask10);
  if (Overflowed(field)) return std::string(8, '*');
  std::string text = field.substr(1, 5);
  text.push_back('.');
  text.push_back(field[6] == ' ' ? '0' : field[6]);
  text.push_back(field[7] == ' ' ? '0' : field[7]);
  return text;
}

std::string FormatReportLine(const ReportLine& line) {
  std::string text;
  text.reserve(kLineLength);
  text.append(line.name.data(), line.name.size());
  text.append(3, ' ');
  text += MinutesField(line.class1Minutes);
  text.push_back(' ');
  text += DollarField(line.class1Cost);
  text.append(3, ' ');
  text += MinutesField(line.class2Minutes);
  text.push_back(' ');
  text += DollarField(line.class2Cost);
  text.append(7, ' ');
  text += MinutesField(line.totalMinutes);
  text.push_back(' ');
  text += DollarField(line.totalCost);
  return text;
}

}  // namespace tollix
