// The 80x25 cell screen that every console operation writes to; terminals only display it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tollix {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One character cell: a code page 437 byte and a PC text attribute
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<Cell, kScreenRows * kScreenColumns> cells{};
  int cursorRow = 1;  // 1-based
  int cursorColumn = 1;
  bool cursorVisible = true;
  bool changed = true;  // set by every write, cleared when a terminal has shown it

  // Rows and columns are 1-based; a position outside the screen gives nullptr.
  Cell* At(int row, int column);
  const Cell* At(int row, int column) const;

  // The 80 characters of a row as bytes (tests and the headless driver read screens this way).
  std::string RowText(int row) const;
};

}  // namespace tollix
