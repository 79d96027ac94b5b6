// tollix-headless: runs the whole program in the current directory on a scripted terminal, with
// the keys given by name, and prints the screen it ends on. A developer's tool for looking at
// screens and timing runs without a terminal.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/escaped_text.h"
#include "console/printer.h"
#include "console/scripted_terminal.h"
#include "ingest/fast/buffered_lines.h"
#include "platform/system.h"
#include "program/error_path.h"
#include "program/program_state.h"
#include "app/startup.h"
#include "tools/headless_output.h"
#include "tools/key_names.h"
#include "tools/program_rig.h"

namespace {

using namespace tollix;

// The driver writes through the C library's streams: the C++ ones would cost every run their
// start-up, which the program itself does not have, and the driver is timed as the program.
void Write(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

// A short block does not end the loop, only a read of 0 bytes does, so piped input that arrives in
// pieces is joined whole. Empty input gives an empty text, which main still hands to
// ParseKeyScript.
std::string ReadAllInput() {
  std::string text;
  char block[4096];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, stdin)) > 0) text.append(block, got);
  return text;
}

// These statuses share one number range with the program's own, which main passes on unchanged
// from ProgramExit. They are repeated in words in PrintHelp, so change both together.
constexpr int kStatusUsage = 2;
constexpr int kStatusKeysRanOut = 3;
constexpr int kStatusFailed = 4;

// The options and statuses are written out here and must be kept in step with main's parsing by
// hand; the key words come from KeyWordsHelp and are set between the two texts.
void PrintHelp() {
  const std::string options =
      "Usage: tollix-headless [OPTION...] [KEY...]\n"
      "Runs TOLLIX in the current directory on a scripted terminal, typing the KEYs\n"
      "one by one as the program waits for them, and prints the final screen as 25\n"
      "lines of UTF-8 text. Without KEY arguments the keys are read from standard\n"
      "input. Printed reports are appended to TOLLIX.PRN, as in a real run.\n"
      "\n"
      "Options:\n"
      "  --attrs              also print each row's attribute runs and the cursor\n"
      "  --trim               leave out the blanks at the end of each screen row\n"
      "  --totals             print the sums of the yearly forum report on the\n"
      "                       records the run ended with instead of the screen,\n"
      "                       one line per report line, totals last:\n"
      "                       name|c1 min|c1 cost|c2 min|c2 cost|min|cost\n"
      "                       (tenths of a minute, ten-thousandths of a dollar)\n"
      "  --date YYYY-MM-DD    today's date for the run (default: the real date)\n"
      "  --free-memory BYTES  the largest free block the store is sized from\n"
      "                       (default: the real one)\n"
      "  --plain-lines        read the logs the plain way, as on a processor\n"
      "                       without AVX2 (for timing it)\n"
      "  --help               this text\n"
      "\n";
  const std::string status =
      "\n"
      "Exit status: the program's own status (0) when it ended; 3 when it waited for\n"
      "a key after the last one; 2 for a usage error; 4 when the run failed otherwise.\n"
      "\n"
      "Example: tollix-headless ENTER ESC ESC\n"
      "         (the yearly forum report, leave it, quit)\n";
  Write(stdout, options + tools::KeyWordsHelp() + status);
}

// The trailing %c is there to catch text after the day: "1994-03-05" converts three items and
// passes, "1994-03-05x" converts four and "1994-03" two, and both are refused. The widths are
// upper limits, so "1994-3-5" passes too. The date is written only on success.
bool ParseDate(const char* text, CalendarDate& date) {
  int year = 0, month = 0, day = 0;
  char end = 0;
  if (std::sscanf(text, "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3) return false;
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0) return false;
  date = CalendarDate{year, month, day};
  return true;
}

// strtoull sets errno on overflow but never clears it, hence the reset before the call. An empty
// text leaves end at its start and is refused, as is anything after the digits. A leading minus is
// refused by hand because strtoull would accept it and wrap the value round. 4294967295 is the
// largest number taken.
bool ParseBytes(const char* text, uint32_t& bytes) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || value > UINT32_MAX) return false;
  bytes = static_cast<uint32_t>(value);
  return true;
}

// The message may repeat an argument: its control bytes are shown escaped (the driver's text is
// UTF-8 whatever the locale).
int Usage(const std::string& message) {
  Write(stderr, "tollix-headless: " + EscapedText(message, true) + "\n(see tollix-headless --help)\n");
  return kStatusUsage;
}

}  // namespace

int main(int argc, char** argv) {
  bool attrs = false;
  bool trim = false;
  bool totals = false;
  bool plainLines = false;
  // Optional, so that a given value of 0 is told apart from an option that was not given.
  std::optional<uint32_t> freeMemory;
  std::optional<CalendarDate> today;
  std::vector<KeyCode> keys;
  std::string error;
  bool keysGiven = false;
  bool optionsEnded = false;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // The size test lets a bare "--" through to the check further down. A word with a single dash
    // is not an option here and goes to the key parser, as does every word after "--".
    if (!optionsEnded && arg.size() > 2 && arg.rfind("--", 0) == 0) {
      if (arg == "--help") {
        PrintHelp();
        return 0;
      } else if (arg == "--attrs") {
        attrs = true;
      } else if (arg == "--trim") {
        trim = true;
      } else if (arg == "--totals") {
        totals = true;
      } else if (arg == "--plain-lines") {
        plainLines = true;
      } else if (arg == "--date" || arg == "--free-memory") {
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        // Stepping i takes the value out of the loop, which would otherwise read it again as a key
        // word. The next argument is the value whatever it looks like, even if it starts with
        // "--".
        const char* value = argv[++i];
        if (arg == "--date") {
          CalendarDate date{};
          if (!ParseDate(value, date)) return Usage("--date takes YYYY-MM-DD");
          today = date;
        } else {
          uint32_t bytes = 0;
          if (!ParseBytes(value, bytes)) return Usage("--free-memory takes a number of bytes below 2^32");
          freeMemory = bytes;
        }
      } else {
        return Usage("unknown option " + arg);
      }
      continue;
    }
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Set by the presence of a word, not by the keys it yields; "--" alone leaves it false, so
    // standard input is still read.
    keysGiven = true;
    if (!tools::ParseKeyWord(arg, keys, error)) return Usage(error);
  }
  if (!keysGiven) {
    // Read only after every argument has been accepted, so a usage error is reported without
    // waiting for input.
    const std::string script = ReadAllInput();
    if (!tools::ParseKeyScript(script, keys, error)) return Usage(error);
  }

  // Chosen before the run starts, since the logs are read during it.
  if (plainLines) ChooseLineScan(LineScan::kPlain);
  // The terminal and the printer are declared ahead of the rig that is given them, so they are
  // destroyed after it. All keys are queued before the run; nothing is typed while it goes on.
  ScriptedTerminal terminal;
  for (const KeyCode key : keys) terminal.Type(key);
  FilePrinter printer;
  tools::ProgramRig rig(terminal, printer);
  // The real machine's figures unless the options fix them.
  RealSystem real;
  rig.system.freeMemory = freeMemory ? *freeMemory : real.LargestFreeBlock();
  rig.system.today = today ? *today : real.Today();
  ProgramState& state = rig.state;

  // A normal end arrives as a ProgramExit exception. If RunProgram simply returned, this starting
  // value would stand and the driver would exit with 4.
  int status = kStatusFailed;
  try {
    RunProgram(state);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const KeysExhausted&) {
    // Running out of keys is not treated as a failed run: control goes on below, so the screen the
    // program was waiting on is still printed.
    status = kStatusKeysRanOut;
  } catch (const std::exception& e) {
    Write(stderr, std::string("tollix-headless: the run failed: ") + e.what() + "\n");
    // Leaves at once, so a failed run prints neither screen nor totals.
    return kStatusFailed;
  }

  // The totals replace the screen, so --trim and --attrs have no effect together with --totals.
  if (totals) {
    Write(stdout, tools::ReportTotals(state));
  } else {
    Write(stdout, tools::ScreenText(rig.console.screen, trim));
    if (attrs) Write(stdout, tools::ScreenAttributes(rig.console.screen));
  }
  // Told on standard error, which keeps standard output to the screen or totals alone.
  if (status == kStatusKeysRanOut) {
    Write(stderr, "tollix-headless: the program waited for a key after the last one\n");
  }
  std::fflush(stdout);
  return status;
}
