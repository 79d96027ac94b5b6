// The values of the record listing, as every format of `records` writes them: the date, the
// time, the forum, the baud, the class, whether the forum is free, the minutes and the dollars.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "reports/record_listing.h"

namespace tollix {

inline constexpr std::array<std::string_view, 8> kRecordFieldNames = {"date",  "time", "forum",   "baud",
                                                                      "class", "free", "minutes", "dollars"};
enum RecordField : size_t { kDateField, kTimeField, kForumField, kBaudField, kClassField, kFreeField,
                            kMinutesField, kDollarsField };

// The fields in that order, in UTF-8: "1994-03-15", "14:05:33", "CHESSCLB", "2400", "1", "no",
// "12.3", "2.6322". A date text of other than eight digits is given as held without its trailing
// blanks, a time text of other than six digits as held; the baud is unsigned (38400); the
// minutes are those priced (a negative count as 0.0); the dollars have four decimals.
std::array<std::string, 8> RecordFields(const ListedRecord& listed);

// Ten-thousandths of a dollar with four decimals: "2.6322", "0.0000".
std::string DollarsToTheTenThousandth(int64_t cost);

}  // namespace tollix
