// The values every format of tollix-report writes: names in UTF-8, minutes and dollars as full
// decimal numbers, and the lines the screen shows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/name8.h"
#include "model/report.h"

namespace tollix {

// PC character set (code page 437) bytes as UTF-8: each byte's screen glyph.
std::string Cp437ToUtf8(std::string_view bytes);
// A line's or forum's 8-character name without its trailing blanks, in UTF-8.
std::string NameText(const Name8& name);
// Tenths of a minute with one decimal: "12.3", "0.0".
std::string MinutesText(int64_t tenths);
// Ten-thousandths of a dollar rounded to the cent as the screen rounds them, half a cent up:
// "4.56", "0.00". Never cut, however large.
std::string DollarsText(int64_t cost);
// The same cents as a number: ten-thousandths of a dollar to the cent, half a cent up (0 below 0).
constexpr int64_t CentsOf(int64_t tenThousandths) { return tenThousandths > 0 ? (tenThousandths + 50) / 100 : 0; }
// Cents as dollars with two decimals and a sign below 0: "150.00", "-5.00".
std::string SignedCentsText(int64_t cents);
// A baud as the logs and the setup write it: the low 16 bits, unsigned (38400, not -27136).
std::string BaudText(int16_t baud);
// "1 record", "2 records".
std::string Counted(uint64_t count, std::string_view singular, std::string_view plural);
// The glyphs of a UTF-8 text: its bytes that begin a character.
size_t Utf8Glyphs(std::string_view utf8);
// The report lines the screen shows, in its order: those with minutes. With zeros every line
// of the report: the twelve months, every year or month of the years from the first to the last,
// or every forum of the table (CatchAll only when it has minutes or the table is full, as only
// then it holds forums). The totals line is not among them.
std::vector<const ReportLine*> ShownLines(const Report& report, bool zeros = false);

// The name of the totals row, and the names of a line's six numbers: the CSV header's columns
// after "name", and the JSON fields of each line.
inline constexpr std::string_view kTotalsRowName = "Total";
inline constexpr std::array<std::string_view, 6> kLineFieldNames = {
    "class1_minutes", "class1_dollars", "class2_minutes", "class2_dollars", "total_minutes", "total_dollars"};
// A line's six numbers in that order: minutes with one decimal, dollars to the cent.
std::array<std::string, 6> LineNumbers(const ReportLine& line);

}  // namespace tollix
