// The list picker.
#include "program/menu_picker.h"

#include <algorithm>

namespace tollix {

namespace {

// Runs a scrolling list in which first is the item in the top left slot and current the
// highlighted one. Each turn redraws the whole page, then reads keys until one moves the highlight
// or ends the choice. Scrolling goes by whole columns, so first stays one more than a multiple of
// rows and stepping back never takes it below 1.
std::string ItemText(std::span<const std::string> items, int item, size_t width) {
  std::string text = items[static_cast<size_t>(item - 1)].substr(0, width);
  text.resize(width, ' ');
  return text;
}

}  // namespace

PickResult MenuPicker(Console& console, std::span<const std::string> items, int initial, int count,
                      const PickerLayout& layout) {
  // Keep every index inside the list whatever a caller passes.
  count = std::clamp(count, 0, static_cast<int>(items.size()));
  const int rows = std::max(layout.rows, 1);
  const int columns = std::max(layout.columns, 1);
  const int gap = std::max(layout.gap, 0);
  const int top = layout.top;
  const int left = layout.left;
  const uint8_t itemAttribute = layout.itemAttribute;
  const uint8_t highlightAttribute = layout.highlightAttribute;
  // An empty list still takes one key, and choice 0 tells the caller that nothing was highlighted.
  if (count == 0) return PickResult{console.ReadKey(), 0};
  const size_t width = items[0].size();
  const int page = rows * columns;
  int current = std::clamp(initial, 1, count);
  // Starts on a page boundary: with 10 items a page and item 14 initial, 14 - 13 % 10 makes item
  // 11 the first.
  int first = current - ((current - 1) % page);

  for (;;) {
    for (int slot = 0; slot < page; ++slot) {
      const int item = first + slot;
      const int row = top + slot % rows;
      const int column = left + (slot / rows) * static_cast<int>(width + static_cast<size_t>(gap));
      if (item <= count) {
        console.PutText(ItemText(items, item, width), row, column,
                        item == current ? highlightAttribute : itemAttribute);
      } else if (first + page - 1 >= count) {
        // Blanks the slots past the last item, where a scroll may have left older text.
        console.PutText(std::string(width, ' '), row, column, itemAttribute);
      }
    }

    KeyCode key;
    for (;;) {
      key = console.ReadKey();
      // An arrow that cannot move is swallowed here, so the switch can step without a bounds
      // check.
      if (key == KeyDown && current == count) continue;
      if (key == KeyUp && current == 1) continue;
      break;
    }
    switch (key) {
      case KeyDown:
        ++current;
        // With 5 rows and 2 columns, moving from item 10 to 11 shifts first from 1 to 6.
        if (current - first >= page) first += rows;
        break;
      case KeyUp:
        --current;
        if (current < first) first -= rows;
        break;
      case KeyLeft:
        if (current > rows) {
          current -= rows;
          if (current < first) first -= rows;
        } else {
          current = 1;
          first = 1;
        }
        break;
      case KeyRight:
        current = std::min(current + rows, count);
        if (current - first >= page) first += rows;
        break;
      default:
        return PickResult{key, current};
    }
  }
}

}  // namespace tollix
