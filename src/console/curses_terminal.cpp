// The ncursesw terminal: drawing the cell screen, reading keys, the size check, and giving the
// terminal back and taking it again in every way the program can stop or end. The only file that
// knows curses.
#include "console/curses_terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <termios.h>
#include <unistd.h>

#include <curses.h>

#include "base/escaped_text.h"
#include "console/cell_look.h"
#include "console/exit_image.h"
#include "console/glyphs.h"
#include "console/key_decoding.h"
#include "console/key_reading.h"
#include "console/terminal_setup.h"
#include "console/terminal_signals.h"
#include "platform/io.h"
#include "platform/locale.h"

namespace tollix {

static_assert(curses_input::kNothing == ERR && curses_input::kFirstKey == KEY_MIN &&
              curses_input::kLastKey == KEY_MAX);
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
static_assert(curses_input::kShiftDown == KEY_SF && curses_input::kShiftUp == KEY_SR &&
              curses_input::kShiftEnd == KEY_SEND && curses_input::kShiftHome == KEY_SHOME &&
              curses_input::kShiftLeft == KEY_SLEFT && curses_input::kShiftPageDown == KEY_SNEXT &&
              curses_input::kShiftPageUp == KEY_SPREVIOUS && curses_input::kShiftRight == KEY_SRIGHT);

namespace {

bool gTerminalActive = false;

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// TERM as a message may repeat it: escaped, so that no byte of it acts on the terminal.
std::string TerminalType(bool utf8) {
  const char* type = std::getenv("TERM");
  return EscapedText(type ? type : "", utf8);
}

// curses' reads, byte by byte, as the key reader takes them. Bytes rather than wide characters, so
// that a byte sequence that is no character of the locale cannot hold up the keys after it.
class CursesInput : public InputSource {
 public:
  TerminalInput Read(int timeoutMs) override {
    wtimeout(stdscr, timeoutMs);
    errno = 0;
    const int value = wgetch(stdscr);
    if (value == ERR) {
      if (timeoutMs < 0) NoteEmptyWait();
      return {};
    }
    emptyWaits_ = 0;
    if (value < KEY_MIN) return {TerminalInput::Kind::Byte, value, {}};
    const char* name = value > KEY_MAX ? keyname(value) : nullptr;
    return {TerminalInput::Kind::Key, value, name != nullptr ? name : ""};
  }

  void Unread(const TerminalInput& input) override { ungetch(input.value); }

 private:
  // A signal cuts a wait short, and curses may give one more empty read after it; a terminal that
  // is gone gives nothing again and again.
  void NoteEmptyWait() {
    if (errno == EINTR) return;
    if (++emptyWaits_ > 8) throw std::runtime_error("lost the terminal: no more input");
  }
  int emptyWaits_ = 0;
};

}  // namespace

// ---- The terminal ----

struct CursesTerminal::State {
  SCREEN* curses = nullptr;
  FILE* input = nullptr;
  FILE* output = nullptr;
  bool ownsFiles = false;
  int fd = -1;
  bool open = false;
  bool utf8 = false;
  ColourDepth depth = ColourDepth::None;
  bool tooSmall = false;
  bool showingMessage = false;
  bool presented = false;
  Screen last;  // redrawn on resize and resume and left on the terminal at exit
  std::array<wchar_t, 256> glyphs{};
  KeyboardRules rules;
  CursesInput keys;
  std::string cursorShown;
  std::string cursorHidden;

  // The curses look of each attribute byte, worked out the first time it is drawn.
  std::array<bool, 256> styled{};
  std::array<attr_t, 256> videoAttributes{};
  std::array<short, 256> pairs{};
  // Colour pairs are handed out as colour combinations first appear, so that terminals with few
  // pairs still get every combination the program uses; 0 means not yet allocated.
  std::array<short, 16 * 8> pairOfColours{};
  int nextPair = 1;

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
    if (TakeRedrawRequest()) {
      // The terminal was left and taken again: curses' idea of its attributes, keypad and
      // contents is stale.
      vidattr(A_NORMAL);
      keypad(stdscr, TRUE);
      clearok(curscr, TRUE);
    }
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

  // Keeps the screen that the signal handlers draw in step with what is shown.
  void UpdateImage() {
    if (!presented || tooSmall) {
      SetScreenImage({}, {});
      return;
    }
    const std::string screen = PlainScreenBytes(last, depth, utf8);
    char place[32];
    const int length = std::snprintf(place, sizeof place, "\x1b[%d;%dH", last.cursorRow, last.cursorColumn);
    std::string cursor(place, static_cast<size_t>(std::max(length, 0)));
    cursor += last.cursorVisible ? cursorShown : cursorHidden;
    SetScreenImage(screen, cursor);
  }

  void Redraw() {
    clearok(curscr, TRUE);
    Render();
    UpdateImage();
  }

  // Reads until a key the program takes, handling resizes and resumes on the way. Keys pressed
  // while the terminal is too small are swallowed: the user could not see what they would do.
  KeyCode NextKey(bool wait) {
    for (;;) {
      if (RedrawRequested()) Redraw();
      const DecodedKey decoded = ReadKeyPress(keys, wait, rules);
      switch (decoded.kind) {
        case DecodedKey::Kind::Resize:
          Redraw();
          break;
        case DecodedKey::Kind::Ignored:
          break;
        case DecodedKey::Kind::Nothing:
          if (!wait) return KeyNone;
          break;
        case DecodedKey::Kind::Key:
          if (!tooSmall) return decoded.key;
          break;
      }
    }
  }

  // The files opened on a descriptor the terminal was given.
  void CloseFiles() {
    if (!ownsFiles) return;
    if (input != nullptr) std::fclose(input);
    if (output != nullptr) std::fclose(output);
    input = output = nullptr;
  }

  // The keyboard as the program wants it, kept by curses as its program mode so that its own
  // resets keep it too. Returns false when the terminal's modes cannot be read.
  bool SetModes(termios& modes) {
    nonl();
    cbreak();
    noecho();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(rules.escapeDelayMs);
    if (::tcgetattr(fd, &modes) != 0) return false;
    SetKeyboardModes(modes);
    ::tcsetattr(fd, TCSANOW, &modes);
    def_prog_mode();
    return true;
  }
};

CursesTerminal::CursesTerminal(int fd) : state_(std::make_unique<State>()) {
  if (gTerminalActive) throw std::logic_error("only one curses terminal can be open");
  State& s = *state_;
  // Only the character set matters to the terminal; the other categories would be loaded for
  // nothing.
  std::setlocale(LC_CTYPE, "");
  s.utf8 = LocaleIsUtf8();
  for (int code = 0; code < 256; ++code) {
    s.glyphs[static_cast<size_t>(code)] = static_cast<wchar_t>(ShownGlyph(static_cast<uint8_t>(code), s.utf8));
  }
  s.rules.utf8 = s.utf8;
  s.rules.escapeDelayMs = EscapeDelayFrom(std::getenv("ESCDELAY"));
  const bool colours = ColoursWanted(std::getenv("NO_COLOR"));

  // Before curses, which puts in a suspend handler of its own. A program started with suspend
  // ignored (no job control) keeps it so.
  struct sigaction suspendBefore {};
  struct sigaction resumeBefore {};
  sigaction(SIGTSTP, nullptr, &suspendBefore);
  sigaction(SIGCONT, nullptr, &resumeBefore);
  const bool suspend = suspendBefore.sa_handler != SIG_IGN;

  // curses sets the modes on its output.
  s.fd = fd < 0 ? STDOUT_FILENO : fd;
  termios shellModes{};
  const bool haveShellModes = ::tcgetattr(s.fd, &shellModes) == 0;
  if (fd < 0) {
    s.input = stdin;
    s.output = stdout;
  } else {
    s.ownsFiles = true;
    s.input = fdopen(::dup(fd), "r");
    s.output = fdopen(::dup(fd), "w");
    if (s.input == nullptr || s.output == nullptr) {
      s.CloseFiles();
      throw std::runtime_error("cannot open the terminal");
    }
  }
  s.curses = newterm(nullptr, s.output, s.input);
  if (s.curses == nullptr) {
    s.CloseFiles();
    throw std::runtime_error("cannot drive a terminal of type \"" + TerminalType(s.utf8) + "\"");
  }
  set_term(s.curses);
  if (Capability("cup").empty()) {
    // Without cursor addressing nothing could be placed at a row and column.
    endwin();
    delscreen(s.curses);
    s.CloseFiles();
    throw std::runtime_error("a terminal of type \"" + TerminalType(s.utf8) + "\" cannot place text at a row and column");
  }
  s.open = true;
  gTerminalActive = true;
  termios programModes{};
  const bool haveProgramModes = s.SetModes(programModes);

  if (colours && has_colors() && start_color() == OK && COLOR_PAIRS > 1) {
    if (COLORS >= 16) {
      s.depth = ColourDepth::Sixteen;
    } else if (COLORS >= 8) {
      s.depth = ColourDepth::Eight;
    }
  }

  s.cursorShown = Capability("cnorm");
  s.cursorHidden = Capability("civis");
  const std::string leave = Capability("rmkx") + Capability("sgr0") + Capability("rmcup") + s.cursorShown;
  const std::string enter = Capability("smcup") + Capability("smkx");
  PrepareTerminalRestore({s.fd, haveShellModes ? &shellModes : nullptr, haveProgramModes ? &programModes : nullptr,
                          leave, enter});
  s.tooSmall = LINES < kScreenRows || COLS < kScreenColumns;
  if (s.tooSmall) s.Render();
  s.UpdateImage();
  // After newterm, which puts in handlers of its own for some of these.
  InstallTerminalSignals(suspend, suspendBefore, resumeBefore);
}

CursesTerminal::~CursesTerminal() { Close(); }

void CursesTerminal::Close() {
  if (!state_ || !state_->open) return;
  State& s = *state_;
  s.open = false;
  // A suspend from here on would take the terminal again after curses gave it back; it waits
  // until the handlers are gone and then simply stops the program.
  sigset_t suspend;
  sigset_t before;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigaddset(&suspend, SIGCONT);
  sigprocmask(SIG_BLOCK, &suspend, &before);
  ::tcflow(s.fd, TCOON);
  endwin();
  // Leaving curses switched back to the screen the shell had; the program's last screen is put
  // there so that it stays visible, with the cursor where the shell prompt goes on. The ending
  // handlers stay until then: one that comes in between only does the same again and ends.
  if (s.presented && !s.tooSmall) {
    const std::string bytes = PlainScreenBytes(s.last, s.depth, s.utf8);
    WriteAll(s.fd, bytes.data(), bytes.size());
  }
  RestoreSignalActions();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  gTerminalActive = false;
  delscreen(s.curses);
  s.curses = nullptr;
  s.CloseFiles();
}

void CursesTerminal::Present(const Screen& screen) {
  State& s = *state_;
  if (!s.open) return;
  s.last = screen;
  s.presented = true;
  s.Render();
  s.UpdateImage();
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
