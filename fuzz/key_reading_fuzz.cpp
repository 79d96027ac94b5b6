// Raw terminal input through the key reading and decoding: escape sequences, UTF-8 and broken
// sequences of it, curses keys and pauses. Every read takes at least one input and gives a key
// of the key set or nothing; bytes without ESC give the keys that the UTF-8 decoder gives for
// the whole of them at once; and the decoder's every answer agrees with the encoder.
//
// The first byte chooses: bit 0 a UTF-8 locale, bit 1 reads that wait, bit 2 a cooked stream, in
// which FF n n is the curses key numbered by the two bytes (by name above the last key number)
// and FE a read that finds nothing in its time. Otherwise every byte is a byte read.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "console/cp437.h"
#include "console/key_reading.h"
#include "fuzz_support.h"
#include "tools/key_set.h"

namespace {

using namespace tollix;
using Input = TerminalInput::Kind;
using Status = Utf8Character::Status;

class BytesInput : public InputSource {
 public:
  explicit BytesInput(std::deque<TerminalInput> inputs) : inputs_(std::move(inputs)) {}
  TerminalInput Read(int) override {
    if (inputs_.empty()) return {};
    const TerminalInput next = inputs_.front();
    inputs_.pop_front();
    return next;
  }
  void Unread(const TerminalInput& input) override { inputs_.push_front(input); }
  size_t Left() const { return inputs_.size(); }

 private:
  std::deque<TerminalInput> inputs_;
};

std::deque<TerminalInput> Inputs(std::string_view bytes, bool cooked) {
  const std::span<const std::string_view> names = tools::ModifiedKeyNames();
  std::deque<TerminalInput> inputs;
  for (size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if (cooked && byte == 0xFE) {
      inputs.push_back({});
    } else if (cooked && byte == 0xFF && at + 2 < bytes.size()) {
      const int n = static_cast<uint8_t>(bytes[at + 1]) << 8 | static_cast<uint8_t>(bytes[at + 2]);
      at += 2;
      const int number = curses_input::kFirstKey + n % 0x200;
      const std::string_view name = number > curses_input::kLastKey ? names[static_cast<size_t>(n) % names.size()]
                                                                    : std::string_view();
      inputs.push_back({Input::Key, number, name});
    } else {
      inputs.push_back({Input::Byte, byte, {}});
    }
  }
  return inputs;
}

// The decoder at each place of the bytes, against the encoder.
void CheckDecoder(std::string_view bytes) {
  for (size_t at = 0; at < bytes.size(); ++at) {
    const std::string_view rest = bytes.substr(at);
    const Utf8Character decoded = DecodeUtf8(rest);
    TOLLIX_FUZZ_CHECK(decoded.length >= 1 && decoded.length <= 4 && decoded.length <= rest.size());
    switch (decoded.status) {
      case Status::Whole: {
        TOLLIX_FUZZ_CHECK(decoded.character <= 0x10FFFF);
        TOLLIX_FUZZ_CHECK(decoded.character < 0xD800 || decoded.character > 0xDFFF);
        std::string again;
        AppendUtf8(again, decoded.character);
        TOLLIX_FUZZ_CHECK(again == rest.substr(0, decoded.length));
        break;
      }
      case Status::Truncated:
        TOLLIX_FUZZ_CHECK(decoded.length == rest.size());
        break;
      case Status::Malformed:
        // What was kept of it could still have begun a character.
        if (decoded.length > 1) TOLLIX_FUZZ_CHECK(DecodeUtf8(rest.substr(0, decoded.length)).status == Status::Truncated);
        break;
    }
  }
}

// The keys of bytes without ESC, read all at once: each character's key, nothing for each
// malformed part and for a cut-off end.
std::vector<DecodedKey> KeysAtOnce(std::string_view bytes, bool utf8) {
  std::vector<DecodedKey> keys;
  for (size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if (byte < 0x80 || !utf8) {
      keys.push_back(byte < 0x80 ? DecodeCharacter(byte) : DecodedKey{DecodedKey::Kind::Ignored, KeyNone});
      ++at;
      continue;
    }
    const Utf8Character decoded = DecodeUtf8(bytes.substr(at));
    keys.push_back(decoded.status == Status::Whole ? DecodeCharacter(decoded.character)
                                                   : DecodedKey{DecodedKey::Kind::Ignored, KeyNone});
    at += decoded.length;
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const KeyboardRules rules{(flags & 1) != 0, 25};
  const bool wait = (flags & 2) != 0;
  const bool cooked = (flags & 4) != 0;
  CheckDecoder(bytes);

  BytesInput source(Inputs(bytes, cooked));
  std::vector<DecodedKey> keys;
  for (;;) {
    const size_t before = source.Left();
    const DecodedKey key = ReadKeyPress(source, wait, rules);
    TOLLIX_FUZZ_CHECK(source.Left() < before || (before == 0 && key.kind == DecodedKey::Kind::Nothing));
    if (key.kind == DecodedKey::Kind::Key) TOLLIX_FUZZ_CHECK(tools::IsDecodedKey(key.key));
    if (key.kind != DecodedKey::Kind::Key) TOLLIX_FUZZ_CHECK(key.key == KeyNone);
    if (before == 0) break;
    keys.push_back(key);
  }
  if (!cooked && bytes.find('\x1B') == std::string_view::npos) TOLLIX_FUZZ_CHECK(keys == KeysAtOnce(bytes, rules.utf8));
  return 0;
}
