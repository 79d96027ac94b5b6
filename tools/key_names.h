// The key words of the headless driver: names such as ENTER, F5 or PGDN, single characters, and
// "text:..." for typing a text, each turned into the program's key codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace tollix::tools {

// Appends the keys that one word stands for. Names are matched without regard to case; a word of
// one character is that character's key ("p" and "P" differ); "text:abc" types each character
// after the colon (UTF-8, mapped to the PC character set); "code:N" is the key code N itself.
// Returns false, with the reason, for a word that names no key.
bool ParseKeyWord(std::string_view word, std::vector<KeyCode>& keys, std::string& error);

// The words of a script separated by white space; "#" starts a comment that runs to the end of
// its line.
bool ParseKeyScript(std::string_view script, std::vector<KeyCode>& keys, std::string& error);

// The key words, for --help.
std::string KeyWordsHelp();

}  // namespace tollix::tools
