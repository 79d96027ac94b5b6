// The whole key set: every key code the real terminal's decoding can give, for the fuzz targets
// and their tests to type and to hold the decoding to.
#pragma once

#include <span>
#include <string_view>

#include "console/keys.h"

namespace tollix::tools {

// The terminfo names of the modified cursor and editing keys of xterm-like terminals ("kRIT5"):
// each key's name with every modifier suffix, whether the decoding knows it or not.
std::span<const std::string_view> ModifiedKeyNames();

// Every key that is no character (the negated codes: cursor, editing and function keys with
// Shift, Ctrl and Alt, the Alt letters and digits), as the decoding gives them: each curses key
// number, each name above, each Alt character and Alt key put through it. Ascending.
std::span<const KeyCode> ExtendedKeys();

// True for a code the decoding can give: a character 1-255 or one of ExtendedKeys.
bool IsDecodedKey(KeyCode key);

}  // namespace tollix::tools
