// Synthetic monthly logs "AUTOSIG.JAN".."AUTOSIG.DEC", the same bytes for the same options on every
// machine: for the sample logs, the benchmarks and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tollix::tools {

struct LogOptions {
  int records = 300;   // well-formed connection lines, spread over the twelve months
  int forums = 20;     // distinct forum names among them (at most records, at most kMaxForums)
  uint64_t seed = 1;
  int year = 1994;
  int malformed = 0;   // extra odd lines mixed in (empty, short, padded, lower case...), not in records
  bool shuffled = false;  // each month's lines in a random order instead of time order
};

inline constexpr int kMaxForums = 400;

// Each month's log text, index 1..12 (entry 0 is empty): CR LF lines of six comma-separated fields,
// date,baud,time,activity,minutes,forum, in time order within the month (or shuffled within it).
std::array<std::string, 13> GenerateLogTexts(const LogOptions& options);

// The forum names as the generator writes them into the logs, before the program upper-cases
// them; distinct also once upper-cased with "*" as a blank.
std::vector<std::string> ForumNames(const LogOptions& options);

// Writes the twelve logs into the directory (which must exist). Returns false, with the reason,
// when a file cannot be written.
bool WriteLogs(const LogOptions& options, const std::filesystem::path& directory, std::string& error);

// The month file names, index 1..12.
extern const std::array<const char*, 13> kLogFileNames;

}  // namespace tollix::tools
