// The key set, gathered once from the decoding itself, so that it cannot drift from it.
#include "tools/key_set.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/key_decoding.h"

namespace tollix::tools {

namespace {

// Ten stems with seven suffixes make 70 names; the empty suffix gives the bare stem, such as
// "kUP".
constexpr std::string_view kKeyStems[] = {"kUP", "kDN", "kLFT", "kRIT", "kHOM", "kEND", "kPRV", "kNXT", "kDC", "kIC"};
constexpr std::string_view kSuffixes[] = {"", "2", "3", "4", "5", "6", "7"};

std::vector<std::string> MakeNames() {
  std::vector<std::string> names;
  for (std::string_view stem : kKeyStems) {
    for (std::string_view suffix : kSuffixes) names.push_back(std::string(stem) + std::string(suffix));
  }
  return names;
}

// ModifiedKeyNames hands out views into these strings, so the list must stay unchanged once it is
// made.
const std::vector<std::string>& NameTexts() {
  static const std::vector<std::string> names = MakeNames();
  return names;
}

std::vector<KeyCode> Gather() {
  std::vector<KeyCode> keys;
  const auto take = [&](const DecodedKey& decoded) {
    // Keeps negative codes only; IsDecodedKey accepts the characters 1 to 255 by range.
    if (decoded.kind == DecodedKey::Kind::Key && decoded.key < 0) keys.push_back(decoded.key);
  };
  for (int number = curses_input::kFirstKey; number <= curses_input::kLastKey; ++number) {
    take(DecodeCursesKey(number, {}));
  }
  // The number lies just past the curses range covered above, so here the name is what tells the
  // keys apart.
  for (const std::string& name : NameTexts()) take(DecodeCursesKey(curses_input::kLastKey + 1, name));
  for (char32_t c = 1; c < 0x80; ++c) take(AltOfCharacter(c));
  // A copy, because take appends to keys, which could move the elements while the loop reads them.
  // It also means that AltOfKey is applied to each gathered key once and not to its own results.
  const std::vector<KeyCode> plain = keys;
  for (KeyCode key : plain) take(AltOfKey(key));
  // unique drops only neighbouring duplicates, so the sort must come first; the binary search in
  // IsDecodedKey needs the same order.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

}  // namespace

std::span<const std::string_view> ModifiedKeyNames() {
  static const std::vector<std::string_view> views = [] {
    std::vector<std::string_view> list;
    for (const std::string& name : NameTexts()) list.push_back(name);
    return list;
  }();
  return views;
}

std::span<const KeyCode> ExtendedKeys() {
  static const std::vector<KeyCode> keys = Gather();
  return keys;
}

bool IsDecodedKey(KeyCode key) {
  // 0 falls through to the search and is not found, as the gathered keys are all negative.
  if (key >= 1 && key <= 255) return true;
  const std::span<const KeyCode> extended = ExtendedKeys();
  return std::binary_search(extended.begin(), extended.end(), key);
}

}  // namespace tollix::tools
