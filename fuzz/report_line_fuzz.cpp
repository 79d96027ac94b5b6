// The report line text on arbitrary sums: always 69 characters in the fixed columns, and each
// number column either blank (nothing to show), all stars (too wide) or the sum itself, rounded
// to the tenth of a minute or the cent.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "base/numbers.h"
#include "reports/report_text.h"

namespace {

bool All(std::string_view text, char c) { return text.find_first_not_of(c) == std::string_view::npos; }

void CheckMinutes(std::string_view field, int64_t tenths) {
  TOLLIX_FUZZ_CHECK(field.size() == 7);
  if (tenths <= 0) {
    TOLLIX_FUZZ_CHECK(All(field, ' '));
    return;
  }
  if (All(field, '*')) {
    TOLLIX_FUZZ_CHECK(tenths >= 1'000'000);
    return;
  }
  TOLLIX_FUZZ_CHECK(field[5] == '.' && field[6] >= '0' && field[6] <= '9');
  TOLLIX_FUZZ_CHECK(int64_t{tollix::ReadWholeNumber(field.substr(0, 5))} * 10 + (field[6] - '0') == tenths);
}

void CheckDollars(std::string_view field, int64_t cost) {
  TOLLIX_FUZZ_CHECK(field.size() == 8);
  if (cost <= 0) {
    TOLLIX_FUZZ_CHECK(All(field, ' '));
    return;
  }
  const int64_t cents = cost / 100 + (cost % 100 >= 50 ? 1 : 0);
  if (All(field, '*')) {
    TOLLIX_FUZZ_CHECK(cents >= 10'000'000);
    return;
  }
  TOLLIX_FUZZ_CHECK(field[5] == '.');
  for (size_t i : {6u, 7u}) TOLLIX_FUZZ_CHECK(field[i] >= '0' && field[i] <= '9');
  TOLLIX_FUZZ_CHECK(int64_t{tollix::ReadWholeNumber(field.substr(0, 5))} * 100 + (field[6] - '0') * 10 +
                        (field[7] - '0') ==
                    cents);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tollix;
  // The name, then six sums; missing bytes are zero. Small sums are likelier than wide ones
  // when the input is short, which is where the rounding lives.
  unsigned char bytes[8 + 6 * 8] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  ReportLine line;
  std::memcpy(line.name.data(), bytes, 8);
  int64_t sums[6];
  std::memcpy(sums, bytes + 8, sizeof sums);
  line.class1Minutes = sums[0];
  line.class1Cost = sums[1];
  line.class2Minutes = sums[2];
  line.class2Cost = sums[3];
  line.totalMinutes = sums[4];
  line.totalCost = sums[5];

  const std::string text = FormatReportLine(line);
  TOLLIX_FUZZ_CHECK(text.size() == 69);
  const std::string_view view(text);
  TOLLIX_FUZZ_CHECK(view.substr(0, 8) == std::string_view(line.name.data(), 8));
  TOLLIX_FUZZ_CHECK(All(view.substr(8, 3), ' ') && view[18] == ' ' && All(view.substr(27, 3), ' ') &&
                    view[37] == ' ' && All(view.substr(46, 7), ' ') && view[60] == ' ');
  CheckMinutes(view.substr(11, 7), line.class1Minutes);
  CheckDollars(view.substr(19, 8), line.class1Cost);
  CheckMinutes(view.substr(30, 7), line.class2Minutes);
  CheckDollars(view.substr(38, 8), line.class2Cost);
  CheckMinutes(view.substr(53, 7), line.totalMinutes);
  CheckDollars(view.substr(61, 8), line.totalCost);
  return 0;
}
