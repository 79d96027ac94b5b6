// Text for HTML and SVG pages: every character that markup gives a meaning escaped, and the
// numbers of a drawing (hundredths of a pixel) as decimals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tollix {

// The UTF-8 text with &, <, >, " and ' as character references, so that it stands as text in an
// element's content and in a quoted attribute alike, in HTML and in XML.
std::string Markup(std::string_view text);

// Hundredths as a decimal with no trailing zeros: 12345 is "123.45", 1200 "12", -5 "-0.05".
std::string Hundredths(int64_t value);

}  // namespace tollix
