// tollix-make-logs: writes twelve synthetic monthly logs, the same bytes for the same options.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/log_generator.h"

namespace {

// Turns the command line into a LogOptions and a target directory, then has WriteLogs produce the
// twelve files. main walks the arguments once from left to right and refuses the first bad one, so
// nothing is made on disk until the whole line has been accepted. An option given twice keeps its
// last value. The exit status is 0 for success or help, 1 when writing fails and 2 for a usage
// error.
void PrintHelp() {
  std::cout << "Usage: tollix-make-logs [OPTION...]\n"
               "Writes AUTOSIG.JAN .. AUTOSIG.DEC: CR LF lines of date,baud,time,activity,minutes,forum.\n"
               "The same options give the same bytes on every machine.\n"
               "\n"
               "  --records N    connection lines over the year (default 300)\n"
               "  --forums N     distinct forums among them, at most 400 (default 20)\n"
               "  --seed N       the seed (default 1)\n"
               "  --year N       the year of every date (default 1994)\n"
               "  --malformed N  odd lines mixed in besides the records (default 0): empty, blank, padded\n"
               "                 and lower case, seven fields, negative minutes, odd numbers, then short\n"
               "                 lines (a blank forum) and over-long lines, in that order of kinds\n"
               "  --shuffled     each month's lines in a random order instead of time order\n"
               "  --dir DIR      where to write them (default: the current directory; made if missing)\n"
               "  --help         this text\n";
}

// Both bounds are inclusive, and out keeps its old value on failure. from_chars takes no leading
// blank or plus sign, and a number too large for long long comes back as an error status.
bool ReadNumber(std::string_view text, long long low, long long high, long long& out) {
  long long value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text: "12x" parses as 12 but stops at the x.
  if (status != std::errc{} || end != text.data() + text.size() || text.empty()) return false;
  if (value < low || value > high) return false;
  out = value;
  return true;
}

int Usage(const std::string& message) {
  std::cerr << "tollix-make-logs: " << message << "\n(see tollix-make-logs --help)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  tollix::tools::LogOptions options;
  std::filesystem::path directory = ".";
  struct NumberOption {
    std::string_view name;
    long long low, high;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      PrintHelp();
      return 0;
    }
    if (arg == "--shuffled") {
      options.shuffled = true;
      continue;
    }
    // Whatever gets this far needs a value, so the last argument is refused here whether it is a
    // known option or not. An unknown option with something after it is refused by the final else
    // instead.
    if (i + 1 >= argc) return Usage("unknown option or missing value: " + std::string(arg));
    // The next argument is taken as the value whatever it looks like: "--dir --help" names a
    // directory "--help" and prints no help.
    const std::string_view value = argv[++i];
    long long number = 0;
    if (arg == "--dir") {
      directory = std::string(value);
    } else if (arg == "--records") {
      if (!ReadNumber(value, 0, 10'000'000, number)) return Usage("--records takes 0 to 10000000");
      options.records = static_cast<int>(number);
    } else if (arg == "--forums") {
      if (!ReadNumber(value, 1, tollix::tools::kMaxForums, number)) return Usage("--forums takes 1 to 400");
      options.forums = static_cast<int>(number);
    } else if (arg == "--seed") {
      // The number is read as signed, so seeds stop at INT64_MAX although the field could hold
      // more.
      if (!ReadNumber(value, 0, INT64_MAX, number)) return Usage("--seed takes a number from 0 up");
      options.seed = static_cast<uint64_t>(number);
    } else if (arg == "--year") {
      if (!ReadNumber(value, 1, 9999, number)) return Usage("--year takes 1 to 9999");
      options.year = static_cast<int>(number);
    } else if (arg == "--malformed") {
      if (!ReadNumber(value, 0, 1'000'000, number)) return Usage("--malformed takes 0 to 1000000");
      options.malformed = static_cast<int>(number);
    } else {
      return Usage("unknown option " + std::string(arg));
    }
  }
  std::error_code made;
  // An existing directory is no error. A failure is not reported here: WriteLogs then cannot write
  // its files and gives the reason.
  std::filesystem::create_directories(directory, made);
  std::string error;
  if (!tollix::tools::WriteLogs(options, directory, error)) {
    std::cerr << "tollix-make-logs: " << error << "\n";
    return 1;
  }
  return 0;
}
