// The values that tollix-report's options and settings take, each read from its text or
// refused: days, dollars, a cycle's day, bauds, rates, forum names and the width of COLUMNS.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/name8.h"
#include "model/report.h"

namespace tollix {

// A calendar day, written YYYY-MM-DD or YYYYMMDD, as the date texts hold it ("YYYYMMDD").
std::optional<DayText> ReadDayOption(std::string_view text);
// Dollars as digits with one optional point and at most two decimals, at least one digit
// ("150", "99.5", "12.34", ".5", "5."), in cents.
std::optional<int64_t> ReadDollarsOption(std::string_view text);
// A whole number from lowest to highest, digits only.
std::optional<int32_t> ReadWholeOption(std::string_view text, int32_t lowest, int32_t highest);
// A baud, 0 to 65535, kept as its low 16 bits as the setup keeps its bauds.
std::optional<int16_t> ReadBaudOption(std::string_view text);
// Dollars an hour as a rate text of the setup is written: at most two digits before one optional
// point and three after it, at least one digit (".5", "5.", "12.8", "12.800", "9"), 0 to 32.767;
// in thousandths of a dollar as the setup's rates are held.
std::optional<int32_t> ReadRateOption(std::string_view text);
// A forum name of 1 to 8 characters as the reports write names (UTF-8, each character one of the
// PC character set), in the PC character set with a to z upper-cased, as the setup screen takes
// a typed free forum and the log reader a forum, and padded with blanks to 8, as the records
// hold it.
std::optional<Name8> ReadForumOption(std::string_view text);
// The COLUMNS setting: digits only (none when it is unset or anything else), at most 9999.
std::optional<int> ReadColumnsSetting(const char* text);

}  // namespace tollix
