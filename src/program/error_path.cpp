// Error messages, the error line and the end of the program.
#include "program/error_path.h"

#include "base/numbers.h"
#include "program/status_notice.h"

namespace tollix {

namespace {

// Turns a recorded file error into a message line and ends the run through it. CheckFileError
// stores the caller's location and, on a nonzero code, hands over to ReportErrorAndExit, which
// builds the line from that stored state, waits in ShowNotice and leaves through ExitProgram. The
// exit is an exception, so the callers' destructors run as it unwinds to its catcher.
struct CodeMessage {
  uint16_t code;
  std::string_view message;
};

constexpr CodeMessage kMessages[] = {
    {7, "Out of memory"},
    {14, "Out of string space"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {52, "Bad file number"},
    {53, "File not found"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk is full"},
    {62, "Input past end"},
    {64, "Bad filename"},
    {67, "Directory is full"},
    {68, "Device unavailable"},
    {70, "Write protect violation"},
    {71, "Drive not ready"},
    {72, "Disk media error"},
    {73, "Network not installed"},
    {74, "Rename across disks"},
    {75, "Access denied"},
    {76, "Path not found"},
    {77, "Invalid drive spec"},
    {78, "Too many handles"},
    {79, "Bad FAT image"},
    {80, "Invalid time data"},
    {81, "Invalid date data"},
    {82, "Invalid parameter"},
    {83, "Buffer too small"},
    {84, "Current directory renamed"},
    {85, "Locking conflict"},
    {86, "Sharing conflict"},
    {87, "Read-only conflict"},
    {100, "Insufficient number of elements"},
};

}  // namespace

std::string_view ErrorMessage(uint16_t code) {
  for (const CodeMessage& entry : kMessages) {
    if (entry.code == code) return entry.message;
  }
  // Code 0 and file_error::kUndefined (127) have no table entry, so both end here.
  return "Undefined error";
}

std::string ErrorLine(int16_t location, uint16_t code) {
  std::string line = " [Program Loc ";
  line += NumberText(location);
  line += "]  DOS error: ";
  line += ErrorMessage(code);
  // The 54 characters fill row 25 up to column 55, where ShowNotice puts its key prompt.
  line.resize(kMessageLineLength, ' ');
  return line;
}

void CheckFileError(ProgramState& state, int16_t location) {
  // Stored even when the check passes: this is the place of the latest check, not of the latest
  // failure.
  state.errors.programLoc = location;
  if (state.errors.lastFileError != 0) ReportErrorAndExit(state);
}

void ReportErrorAndExit(ProgramState& state) {
  SetMessageLine(state.display, ErrorLine(state.errors.programLoc, state.errors.lastFileError));
  ShowNotice(state);
  ExitProgram(state);
}

void ExitProgram(ProgramState& state) {
  state.console.SetCursor(24, 1);
  state.console.ShowCursor();
  state.console.Show();
  throw ProgramExit{0};
}

}  // namespace tollix
