// The console operations of the program: texts at a row and column in an attribute, cleared
// boxes, the cursor, keys and the bell. They write to the Screen and show it on the Terminal
// whenever the program is about to wait for a key.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "console/keys.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace tollix {

class Console {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  Screen screen;

  // Writes the text into consecutive cells from (row, column); past column 80 it goes on at
  // column 1 of the next row, and nothing after row 25, column 80 is written. The cursor stays.
  void PutText(std::string_view text, int row, int column, uint8_t attribute);
  // Every cell of the rectangle becomes a blank in the attribute.
  void ClearBox(int top, int left, int bottom, int right, uint8_t attribute);
  void SetCursor(int row, int column);
  void ShowCursor();
  void HideCursor();
  // Discards every key typed so far, then waits for a new one.
  KeyCode WaitKey();
  // The next waiting key, or KeyNone at once.
  KeyCode KeyIfReady();
  // The next key in the order typed, waiting when none is there; nothing is discarded.
  KeyCode ReadKey();
  void Beep();

  // Shows the screen on the terminal now, when it has changed since it was last shown.
  void Show();
  // For long work without key waits: shows the screen when it changed and at least 50 ms went
  // by since it was last shown. Cheap enough to call for every record read.
  void ShowIfDue();
  // The pacing of ShowIfDue alone: true when 50 ms went by since the screen was last shown, so
  // that a caller that paces its own calls can bring a text up to date first and then Show.
  bool ShowIsDue();

  Terminal& terminal() { return terminal_; }

 private:
  Terminal& terminal_;
  std::chrono::steady_clock::time_point lastShown_{};
  uint32_t dueCalls_ = 0;
};

}  // namespace tollix
