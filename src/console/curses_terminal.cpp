// The ncursesw terminal: drawing the cell screen, reading keys, the size check, and giving the
// terminal back in every way the program can end. The only file that knows curses.
#include "console/curses_terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <langinfo.h>
#include <stdexcept>
#include <string_view>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <curses.h>

#include "console/cell_look.h"
#include "console/exit_image.h"
#include "console/glyphs.h"
#include "console/key_decoding.h"
#include "platform/io.h"

namespace tollix {

static_assert(curses_input::kCharacter == OK && curses_input::kKeyCode == KEY_CODE_YES &&
              curses_input::kNothing == ERR);
static_assert(curses_input::kDown == KEY_DOWN && curses_input::kUp == KEY_UP && curses_input::kLeft == KEY_LEFT &&
              curses_input::kRight == KEY_RIGHT && curses_input::kHome == KEY_HOME &&
              curses_input::kBackspace == KEY_BACKSPACE && curses_input::kF0 == KEY_F0 &&
              curses_input::kDelete == KEY_DC && curses_input::kInsert == KEY_IC &&
              curses_input::kPageDown == KEY_NPAGE && curses_input::kPageUp == KEY_PPAGE &&
              curses_input::kEnter == KEY_ENTER && curses_input::kKeypadHome == KEY_A1 &&
              curses_input::kKeypadPageUp == KEY_A3 && curses_input::kKeypadCentre == KEY_B2 &&
              curses_input::kKeypadEnd == KEY_C1 && curses_input::kKeypadPageDown == KEY_C3 &&
              curses_input::kBackTab == KEY_BTAB && curses_input::kEnd == KEY_END &&
              curses_input::kResize == KEY_RESIZE);

namespace {

// ---- What the signal handlers use: fixed buffers, filled outside the handlers ----

constexpr size_t kMaxExitBytes = 64 * 1024;  // a full screen of changing attributes needs ~40 KiB

struct ExitImage {
  char bytes[kMaxExitBytes];
  size_t size;
};

// Two images, so that a signal arriving while one is rebuilt still finds a whole one.
ExitImage gExitImages[2];
volatile sig_atomic_t gExitImage = -1;  // the image a handler writes; -1 when none

char gRestoreBytes[512];  // leaves keypad mode, resets attributes, leaves the alternate screen
size_t gRestoreSize = 0;
struct termios gShellModes;
volatile sig_atomic_t gHaveShellModes = 0;
constexpr int kTerminalFd = STDOUT_FILENO;  // curses sets the modes on its output
bool gTerminalActive = false;

void WriteToTerminal(const char* bytes, size_t size) { WriteAll(kTerminalFd, bytes, size); }

// Async-signal-safe: only write() and tcsetattr() on data prepared beforehand.
void RestoreFromSignal() {
  const int savedErrno = errno;
  WriteToTerminal("\x18", 1);  // cancels an escape sequence the program may have been cut off in
  WriteToTerminal(gRestoreBytes, gRestoreSize);
  const int image = gExitImage;
  if (image >= 0) WriteToTerminal(gExitImages[image].bytes, gExitImages[image].size);
  if (gHaveShellModes) ::tcsetattr(kTerminalFd, TCSANOW, &gShellModes);
  errno = savedErrno;
}

extern "C" void EndAtOnce(int) {
  RestoreFromSignal();
  ::_exit(0);
}

extern "C" void RestoreAndCrash(int signalNumber) {
  RestoreFromSignal();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr size_t kHandledSignals = std::size(kEndingSignals) + std::size(kCrashSignals);

void AppendCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
  const size_t length = std::strlen(value);
  if (gRestoreSize + length > sizeof gRestoreBytes) return;
  std::memcpy(gRestoreBytes + gRestoreSize, value, length);
  gRestoreSize += length;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

}  // namespace

// ---- The terminal ----

struct CursesTerminal::State {
  SCREEN* curses = nullptr;
  bool open = false;
  bool utf8 = false;
  ColourDepth depth = ColourDepth::None;
  bool tooSmall = false;
  bool showingMessage = false;
  bool presented = false;
  Screen last;  // redrawn on resize and left on the terminal at exit
  std::array<wchar_t, 256> glyphs{};

  // The curses look of each attribute byte, worked out the first time it is drawn.
  std::array<bool, 256> styled{};
  std::array<attr_t, 256> videoAttributes{};
  std::array<short, 256> pairs{};
  // Colour pairs are handed out as colour combinations first appear, so that terminals with few
  // pairs still get every combination the program uses; 0 means not yet allocated.
  std::array<short, 16 * 8> pairOfColours{};
  int nextPair = 1;

  std::array<struct sigaction, kHandledSignals> previousActions{};

  short PairFor(int foreground, int background) {
    short& slot = pairOfColours[static_cast<size_t>(foreground * 8 + background)];
    if (slot == 0 && nextPair < COLOR_PAIRS && init_pair(static_cast<short>(nextPair), static_cast<short>(foreground),
                                                          static_cast<short>(background)) == OK) {
      slot = static_cast<short>(nextPair++);
    }
    return slot;  // still 0 when the pairs ran out: the terminal's own colours
  }

  void Style(uint8_t attribute) {
    const CellLook look = LookOf(attribute, depth);
    attr_t video = A_NORMAL;
    if (look.bold) video |= A_BOLD;
    if (look.blink) video |= A_BLINK;
    if (look.reverse) video |= A_REVERSE;
    videoAttributes[attribute] = video;
    pairs[attribute] = look.foreground >= 0 ? PairFor(look.foreground, look.background) : 0;
    styled[attribute] = true;
  }

  void Render() {
    tooSmall = LINES < kScreenRows || COLS < kScreenColumns;
    if (tooSmall) {
      erase();
      mvaddnstr(0, 0, kTooSmallMessage, COLS);
      curs_set(0);
      refresh();
      showingMessage = true;
      return;
    }
    if (showingMessage) {
      erase();
      showingMessage = false;
    }
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell& cell = *last.At(row, column);
        if (!styled[cell.attribute]) Style(cell.attribute);
        const wchar_t text[2] = {glyphs[cell.character], L'\0'};
        cchar_t shown;
        setcchar(&shown, text, videoAttributes[cell.attribute], pairs[cell.attribute], nullptr);
        // The bottom-right cell reports an error because the cursor cannot move past it; the
        // character is placed all the same.
        mvadd_wch(row - 1, column - 1, &shown);
      }
    }
    if (last.cursorVisible) {
      move(last.cursorRow - 1, last.cursorColumn - 1);
      curs_set(1);
    } else {
      curs_set(0);
    }
    refresh();
  }

  // Keeps the image that a signal handler leaves on the terminal in step with what is shown.
  void UpdateExitImage() {
    const int next = gExitImage == 0 ? 1 : 0;
    ExitImage& image = gExitImages[next];
    image.size = 0;
    if (presented && !tooSmall) {
      const std::string bytes = PlainScreenBytes(last, depth, utf8);
      image.size = std::min(bytes.size(), kMaxExitBytes);
      std::memcpy(image.bytes, bytes.data(), image.size);
    }
    gExitImage = next;
  }

  void HandleResize() {
    clearok(curscr, TRUE);
    Render();
    UpdateExitImage();
  }

  void InstallSignalHandlers() {
    size_t slot = 0;
    struct sigaction action {};
    sigfillset(&action.sa_mask);
    action.sa_handler = EndAtOnce;
    for (int signalNumber : kEndingSignals) sigaction(signalNumber, &action, &previousActions[slot++]);
    action.sa_handler = RestoreAndCrash;
    action.sa_flags = SA_RESETHAND;
    for (int signalNumber : kCrashSignals) sigaction(signalNumber, &action, &previousActions[slot++]);
  }

  void RestoreSignalHandlers() {
    size_t slot = 0;
    for (int signalNumber : kEndingSignals) sigaction(signalNumber, &previousActions[slot++], nullptr);
    for (int signalNumber : kCrashSignals) sigaction(signalNumber, &previousActions[slot++], nullptr);
  }

  // Reads until a key the program takes, handling resizes on the way. Keys pressed while the
  // terminal is too small are swallowed: the user could not see what they would do.
  KeyCode NextKey(bool wait) {
    for (;;) {
      wtimeout(stdscr, wait ? -1 : 0);
      wint_t value = 0;
      errno = 0;
      const int result = wget_wch(stdscr, &value);
      const DecodedKey decoded = DecodeKey(result, static_cast<int>(value));
      switch (decoded.kind) {
        case DecodedKey::Kind::Resize:
          HandleResize();
          break;
        case DecodedKey::Kind::Ignored:
          break;
        case DecodedKey::Kind::Nothing:
          if (!wait) return KeyNone;
          if (errno != EINTR) throw std::runtime_error("lost the terminal: no more input");
          break;
        case DecodedKey::Kind::Key:
          if (!tooSmall) return decoded.key;
          break;
      }
    }
  }
};

CursesTerminal::CursesTerminal() : state_(std::make_unique<State>()) {
  if (gTerminalActive) throw std::logic_error("only one curses terminal can be open");
  State& s = *state_;
  std::setlocale(LC_ALL, "");
  s.utf8 = LocaleIsUtf8();
  for (int code = 0; code < 256; ++code) {
    s.glyphs[static_cast<size_t>(code)] = static_cast<wchar_t>(ShownGlyph(static_cast<uint8_t>(code), s.utf8));
  }

  gHaveShellModes = ::tcgetattr(kTerminalFd, &gShellModes) == 0 ? 1 : 0;
  s.curses = newterm(nullptr, stdout, stdin);
  if (s.curses == nullptr) {
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot drive a terminal of type \"") + (type ? type : "") + "\"");
  }
  set_term(s.curses);
  const char* cursorAddress = tigetstr("cup");
  if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<const char*>(-1)) {
    // Without cursor addressing nothing could be placed at a row and column.
    endwin();
    delscreen(s.curses);
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("a terminal of type \"") + (type ? type : "") +
                             "\" cannot place text at a row and column");
  }
  s.open = true;
  gTerminalActive = true;
  nonl();
  cbreak();
  noecho();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(25);

  if (has_colors() && start_color() == OK && COLOR_PAIRS > 1) {
    if (COLORS >= 16) {
      s.depth = ColourDepth::Sixteen;
    } else if (COLORS >= 8) {
      s.depth = ColourDepth::Eight;
    }
  }

  gRestoreSize = 0;
  AppendCapability("rmkx");
  AppendCapability("sgr0");
  AppendCapability("rmcup");
  AppendCapability("cnorm");
  s.tooSmall = LINES < kScreenRows || COLS < kScreenColumns;
  if (s.tooSmall) s.Render();
  s.UpdateExitImage();
  // After newterm, which puts in handlers of its own for some of these.
  s.InstallSignalHandlers();
}

CursesTerminal::~CursesTerminal() { Close(); }

void CursesTerminal::Close() {
  if (!state_ || !state_->open) return;
  State& s = *state_;
  s.open = false;
  endwin();
  // Leaving curses switched back to the screen the shell had; the program's last screen is put
  // there so that it stays visible, with the cursor where the shell prompt goes on. The signal
  // handlers stay until then: one that comes in between only does the same again and ends.
  if (s.presented && !s.tooSmall) {
    const std::string bytes = PlainScreenBytes(s.last, s.depth, s.utf8);
    WriteToTerminal(bytes.data(), bytes.size());
  }
  s.RestoreSignalHandlers();
  gExitImage = -1;
  gTerminalActive = false;
  delscreen(s.curses);
  s.curses = nullptr;
}

void CursesTerminal::Present(const Screen& screen) {
  State& s = *state_;
  if (!s.open) return;
  s.last = screen;
  s.presented = true;
  s.Render();
  s.UpdateExitImage();
}

KeyCode CursesTerminal::ReadKey() {
  if (!state_->open) throw std::logic_error("the terminal is closed");
  return state_->NextKey(true);
}

KeyCode CursesTerminal::PollKey() {
  if (!state_->open) return KeyNone;
  return state_->NextKey(false);
}

void CursesTerminal::DiscardTypeAhead() {
  if (!state_->open) return;
  // Reading the waiting keys away, rather than only flushing, keeps a resize among them.
  while (state_->NextKey(false) != KeyNone) {
  }
  flushinp();
}

void CursesTerminal::Beep() {
  if (state_->open) beep();
}

}  // namespace tollix
