// The check of one log line's fields: what the program makes of them that the line did not mean.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/setup.h"

namespace tollix {

struct LineCheck {
  std::vector<std::string> findings;  // messages, each for "FILE:LINE: message"
  int year = 0;                       // of a date that is a real MM-DD-YYYY, else 0
  // A baud written as a number that is neither Baud 1 nor Baud 2: not a fault (such a record is
  // priced at Rate 2), so the check notes it once for all logs.
  std::optional<uint16_t> otherBaud;
};

// A line that gives a record (neither blank nor too long) of the log of `month` (1-12).
LineCheck CheckLogLine(std::string_view text, int month, const SetupState& setup);

// "{}" in the template replaced by the texts in turn: the one way findings are worded.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> texts);
// A text of a log as the findings quote it: in UTF-8, in quotes, cut after 24 bytes.
std::string Quoted(std::string_view text);

}  // namespace tollix
