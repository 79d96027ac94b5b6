// "TOLLIX.CNF": the setup record read at start-up or created with the defaults, written back at
// quit, and the numbers and heading derived from its texts.
#include "config/setup_file.h"

#include "base/numbers.h"
#include "platform/files.h"
#include "program/error_path.h"

namespace tollix {

namespace {

constexpr int16_t kReadLocation = 1;
constexpr int16_t kWriteLocation = 2;
constexpr uint32_t kRecordSize = sizeof(Setup);

// Character positions 16-19 and 36-39 of the baud heading, counted from 1.
constexpr size_t kBaud1HeadingAt = 15;
constexpr size_t kBaud2HeadingAt = 35;

template <size_t N>
std::string_view View(const std::array<char, N>& field) {
  return std::string_view(field.data(), N);
}

void LayBaudIntoHeading(std::string& heading, size_t at, int16_t baud) {
  const std::string field = NumberField(NumberText(baud), kMask4);
  if (heading.size() < at + field.size()) heading.resize(at + field.size(), ' ');
  heading.replace(at, field.size(), field);
}

}  // namespace

void LoadOrCreateSetup(ProgramState& state) {
  state.setup.record = kDefaultSetup;
  // What a kill during an earlier start's creation of the file left behind.
  RemoveLeftoverTemporaries(state.setup.setupFileName.c_str());
  if (FileExists(state.setup.setupFileName.c_str())) {
    LoadSetup(state);
  } else {
    CreateSetupFile(state);
  }
  // After the branch, so that a failed close is caught too; the location is the branch's own.
  if (state.errors.lastFileError != file_error::kNone) ReportErrorAndExit(state);
  DeriveSetupValues(state.setup, state.texts);
}

void LoadSetup(ProgramState& state) {
  FileError& error = state.errors.lastFileError;
  DosFile file;
  file.OpenReadWrite(state.setup.setupFileName.c_str(), error);
  file.Read(&state.setup.record, kRecordSize, error);
  state.errors.programLoc = kReadLocation;
  if (error != file_error::kNone) return;  // left open: the caller ends the program
  file.Close(error);
}

bool ReadSetupWithoutCreating(SetupState& setup, ShellTexts& texts, ErrorState& errors) {
  setup.record = kDefaultSetup;
  FileError& error = errors.lastFileError;
  error = file_error::kNone;
  if (FileExists(setup.setupFileName.c_str())) {
    DosFile file;
    file.OpenRead(setup.setupFileName.c_str(), error);
    file.Read(&setup.record, kRecordSize, error);
    errors.programLoc = kReadLocation;
    if (error == file_error::kNone) file.Close(error);
    if (error != file_error::kNone) return false;
  }
  DeriveSetupValues(setup, texts);
  return true;
}

void CreateSetupFile(ProgramState& state) {
  // Whole or not at all: no full disk, kill or power cut can leave an empty or short setup file
  // behind, which would stop every later start at location 1.
  CreateWholeFile(state.setup.setupFileName.c_str(), &state.setup.record, kRecordSize, state.errors.lastFileError);
  state.errors.programLoc = kWriteLocation;
}

void SaveSetup(ProgramState& state) {
  FileError& error = state.errors.lastFileError;
  DosFile file;
  // Opening for reading and writing keeps whatever the file holds after the record.
  file.OpenReadWrite(state.setup.setupFileName.c_str(), error);
  file.Write(&state.setup.record, kRecordSize, error);
  state.errors.programLoc = kWriteLocation;
  if (error != file_error::kNone) return;
  file.Close(error);
}

void DeriveSetupValues(SetupState& setup, ShellTexts& texts) {
  const Setup& record = setup.record;
  // Bauds keep the low 16 bits, as the log reader does, so that they still compare equal.
  setup.baud1 = static_cast<int16_t>(ReadWholeNumber(View(record.baud1Text)));
  setup.baud2 = static_cast<int16_t>(ReadWholeNumber(View(record.baud2Text)));
  setup.rate1 = RateToThousandths(View(record.rate1Text));
  setup.rate2 = RateToThousandths(View(record.rate2Text));
  setup.freeForums = record.freeForum;
  LayBaudHeading(setup, texts);
}

void LayBaudHeading(const SetupState& setup, ShellTexts& texts) {
  std::string& heading = texts.headingLines[heading::kBaudHeading];
  LayBaudIntoHeading(heading, kBaud1HeadingAt, setup.baud1);
  LayBaudIntoHeading(heading, kBaud2HeadingAt, setup.baud2);
}

int32_t RateToThousandths(std::string_view rateText) {
  const size_t point = rateText.find('.');
  // Without a point the text is taken as a whole number of thousandths.
  if (point == std::string_view::npos) return ReadWholeNumber(rateText);

  constexpr size_t kWidth = 5;
  std::string_view whole = rateText.substr(0, point);
  std::string_view fraction = rateText.substr(point + 1);
  if (whole.size() > kWidth) whole = whole.substr(0, kWidth);
  if (fraction.size() > kWidth) fraction = fraction.substr(0, kWidth);

  std::string wholeField(kWidth - whole.size(), ' ');
  wholeField += whole;
  std::string fractionField(fraction);
  fractionField.resize(kWidth, ' ');

  // Two digits of dollars and three of thousandths: a dollar part of three digits loses its first.
  std::string digits = wholeField.substr(3, 2) + fractionField.substr(0, 3);
  for (char& c : digits) {
    if (c == ' ') c = '0';
  }
  return ReadWholeNumber(digits);
}

}  // namespace tollix
