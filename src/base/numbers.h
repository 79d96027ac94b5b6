// The program's one way of turning numbers into texts and texts into numbers:
// number texts, whole numbers read from texts, and right-aligned number fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tollix {

// Field masks, "###" to "##########".
inline constexpr std::string_view kMask3 = "###";
inline constexpr std::string_view kMask4 = "####";
inline constexpr std::string_view kMask5 = "#####";
inline constexpr std::string_view kMask6 = "######";
inline constexpr std::string_view kMask7 = "#######";
inline constexpr std::string_view kMask8 = "########";
inline constexpr std::string_view kMask9 = "#########";
inline constexpr std::string_view kMask10 = "##########";

// Decimal text of a number: a blank then the digits for 0 and up, "-" then the digits below 0.
std::string NumberText(int64_t value);

// Skips leading blanks, takes an optional "-", then adds up digits (blanks anywhere are skipped)
// until any other character. Digits beyond 32 bits keep the low 32 bits of the result.
int32_t ReadWholeNumber(std::string_view text);

// Lays a text right-aligned into a field as wide as the mask. The first character of the text is
// its sign position ("-" or not); the rest is laid out as it is. A text too wide for the field
// gives "%" and its last width-1 laid-out characters. The result always has the mask's width.
std::string NumberField(std::string_view text, std::string_view mask);

// One blank followed by the number text, laid into a field of the given mask: the form of the
// report columns, the status-line numbers, the file number and the day label.
std::string PaddedNumberField(int64_t value, std::string_view mask);

}  // namespace tollix
