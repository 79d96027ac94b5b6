// The plans file: TOML of [[plan]] tables, read whole or refused with one message that names the
// file, the line and the column of the first fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tollix_report/plan.h"

namespace tollix {

// A plans file is at most 1 MB, and none of its lines is longer than 1,024 bytes: a longer line
// could nest keys deep enough to exhaust the stack of the TOML reader.
inline constexpr size_t kPlansFileLimit = 1 << 20;
inline constexpr size_t kPlansLineLimit = 1024;

struct PlansReading {
  std::vector<Plan> plans;  // every plan of the file in its order; none when error is set
  // "FILE:LINE:COLUMN: TEXT" for a fault in the text, "FILE: TEXT" for a file that cannot be
  // read or is too large; empty when the file was read. FILE and TEXT are as the file has them:
  // the caller escapes the message as it escapes every message that repeats outside text.
  std::string error;
};

// The plans of the bytes of a plans file that messages call fileName. The file holds only
// [[plan]] tables, at least one. A plan: name (a text, unique, not "TOLLIX.CNF"), monthly_fee
// (dollars 0-100000, default 0), included_hours (0-10000, default 0), cycle_day (1-28, default
// 1), free_forums (texts of 1 to 8 characters of the PC character set), increment_minutes
// (0.1-1440, a multiple of 0.1, default 0.1), minimum_minutes (0-1440, default 0) and rates:
// tables of baud (0-65535 or "other"), dollars_an_hour (0-10000) and an optional from (a date),
// an "other" rate without from among them. Numbers may be integers or floats; they are rounded
// half up to the cent, the thousandth of a dollar, or the tenth of a minute, as written.
PlansReading ParsePlans(std::string_view text, std::string_view fileName);

// The plans file at path (any path): an ordinary file of at most kPlansFileLimit bytes, read
// whole and then parsed; messages call it by the path as given.
PlansReading ReadPlansFile(const std::string& path);

}  // namespace tollix
