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

// Where and how a list is drawn: `rows` items a column, `columns` columns a page, `gap` blanks
// between two columns, the first slot at (top, left); items in itemAttribute, the current one
// in highlightAttribute.
struct PickerLayout {
  int rows = 1;
  int columns = 1;
  int gap = 1;
  int top = 1;
  int left = 1;
  uint8_t itemAttribute = 0x07;
  uint8_t highlightAttribute = 0x70;
};

// items[0] is item 1. Draws the page that holds the initial item, column by column; reads keys
// in order, discarding none, and returns on the first key that is not an arrow.
PickResult MenuPicker(Console& console, std::span<const std::string> items, int initial, int count,
                      const PickerLayout& layout);

}  // namespace tollix
