// The terminal set-up rules.
#include "console/terminal_setup.h"

#include <unistd.h>

namespace tollix {

namespace {

// The control characters the terminal would otherwise act on instead of passing them on.
constexpr int kDisabledCharacters[] = {
    VQUIT, VLNEXT, VDISCARD, VSTOP, VSTART,
#ifdef VDSUSP
    VDSUSP,
#endif
#ifdef VSTATUS
    VSTATUS,
#endif
};

}  // namespace

void SetKeyboardModes(termios& modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  for (int character : kDisabledCharacters) modes.c_cc[character] = _POSIX_VDISABLE;
}

int EscapeDelayFrom(const char* text) {
  if (text == nullptr || *text == '\0') return kDefaultEscapeDelayMs;
  int delay = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return kDefaultEscapeDelayMs;
    delay = delay * 10 + (*c - '0');
    if (delay > kLongestEscapeDelayMs) return kDefaultEscapeDelayMs;
  }
  return delay;
}

bool ColoursWanted(const char* noColor) { return noColor == nullptr || *noColor == '\0'; }

}  // namespace tollix
