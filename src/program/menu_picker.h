// The list picker of every choice: items in columns, the four arrows move the highlight, any
// other key ends the choice.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "console/console.h"

namespace tollix {

struct PickResult {
  KeyCode key;  // the key that ended the choice
  int choice;   // the item highlighted then, 1..count
};

// items[0] is item 1. Draws the page that holds the initial item at (top, left), column by
// column, rows items a column, gap blanks between columns; reads keys in order, discarding none.
PickResult MenuPicker(Console& console, std::span<const std::string> items, int initial, int count, int rows,
                      int columns, int gap, int top, int left, uint8_t itemAttribute, uint8_t highlightAttribute);

}  // namespace tollix
