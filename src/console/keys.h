// The program's own key values: a character key gives its code 1-255, any other key its PC
// keyboard scan code negated; 0 means that no key waits.
#pragma once

#include <cstdint>

namespace tollix {

using KeyCode = int16_t;

inline constexpr KeyCode KeyNone = 0;
inline constexpr KeyCode KeyBackspace = 8;
inline constexpr KeyCode KeyTab = 9;
inline constexpr KeyCode KeyEnter = 13;
inline constexpr KeyCode KeyEsc = 27;
inline constexpr KeyCode KeyUp = -72;
inline constexpr KeyCode KeyDown = -80;
inline constexpr KeyCode KeyLeft = -75;
inline constexpr KeyCode KeyRight = -77;
inline constexpr KeyCode KeyHome = -71;
inline constexpr KeyCode KeyEnd = -79;
inline constexpr KeyCode KeyPgUp = -73;
inline constexpr KeyCode KeyPgDn = -81;
inline constexpr KeyCode KeyIns = -82;
inline constexpr KeyCode KeyDel = -83;
inline constexpr KeyCode KeyF1 = -59;
inline constexpr KeyCode KeyF10 = -68;
inline constexpr KeyCode KeyF11 = -133;
inline constexpr KeyCode KeyF12 = -134;

// F1 to F10 are -59 to -68; F11 and F12 are -133 and -134.
constexpr KeyCode FunctionKey(int n) {
  return n <= 10 ? static_cast<KeyCode>(-58 - n) : static_cast<KeyCode>(-122 - n);
}

}  // namespace tollix
