// Console operations over the cell screen.
#include "console/console.h"

#include <algorithm>
#include <array>

namespace tollix {

Cell* Screen::At(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return nullptr;
  return &cells[static_cast<size_t>((row - 1) * kScreenColumns + (column - 1))];
}

const Cell* Screen::At(int row, int column) const {
  return const_cast<Screen*>(this)->At(row, column);
}

std::string Screen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const Cell* cell = At(row, column);
    text.push_back(cell ? static_cast<char>(cell->character) : ' ');
  }
  return text;
}

void Console::PutText(std::string_view text, int row, int column, uint8_t attribute) {
  // Linear cell index, so a text running past column 80 continues on the next row.
  long index = static_cast<long>(row - 1) * kScreenColumns + (column - 1);
  for (char c : text) {
    if (index >= static_cast<long>(screen.cells.size())) break;
    if (index >= 0) {
      screen.cells[static_cast<size_t>(index)] = Cell{static_cast<uint8_t>(c), attribute};
    }
    ++index;
  }
  if (!text.empty()) screen.changed = true;
}

void Console::ClearBox(int top, int left, int bottom, int right, uint8_t attribute) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kScreenRows);
  right = std::min(right, kScreenColumns);
  if (left <= right) {
    // One row's part made blank, then copied to the others: the program clears most of the
    // screen before every key it waits for.
    std::array<Cell, kScreenColumns> blanks;
    const auto width = static_cast<size_t>(right - left + 1);
    std::fill_n(blanks.begin(), width, Cell{' ', attribute});
    for (int row = top; row <= bottom; ++row) std::copy_n(blanks.begin(), width, screen.At(row, left));
  }
  screen.changed = true;
}

void Console::SetCursor(int row, int column) {
  screen.cursorRow = std::clamp(row, 1, kScreenRows);
  screen.cursorColumn = std::clamp(column, 1, kScreenColumns);
  screen.changed = true;
}

void Console::ShowCursor() {
  screen.cursorVisible = true;
  screen.changed = true;
}

void Console::HideCursor() {
  screen.cursorVisible = false;
  screen.changed = true;
}

void Console::Show() {
  if (!screen.changed) return;
  terminal_.Present(screen);
  screen.changed = false;
  lastShown_ = std::chrono::steady_clock::now();
}

void Console::ShowIfDue() {
  // Reading the clock for every call would cost more than the work it paces.
  if ((++dueCalls_ & 255u) == 0 && ShowIsDue()) Show();
}

bool Console::ShowIsDue() { return std::chrono::steady_clock::now() - lastShown_ >= std::chrono::milliseconds(50); }

KeyCode Console::WaitKey() {
  Show();
  terminal_.DiscardTypeAhead();
  return terminal_.ReadKey();
}

KeyCode Console::KeyIfReady() {
  Show();
  return terminal_.PollKey();
}

KeyCode Console::ReadKey() {
  Show();
  return terminal_.ReadKey();
}

void Console::Beep() { terminal_.Beep(); }

}  // namespace tollix
