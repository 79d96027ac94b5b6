// "TOLLIX.CNF": loading or creating the setup at start-up, saving it at quit, and the values
// derived from its texts.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/program_state.h"

namespace tollix {

// Fills the setup from "TOLLIX.CNF", or creates the file with the defaults; a failed file check
// ends the program (location 1 for reading, 2 for writing). Then derives the values.
void LoadOrCreateSetup(ProgramState& state);
void LoadSetup(ProgramState& state);
// For a run that never writes a file: the setup from "TOLLIX.CNF" by LoadSetup's rules (the
// first 62 bytes, a shorter file failing) but opened for reading only, or the defaults when there
// is none; then the derived values. False when the file is there but cannot be used: the error
// code is left as the check at location 1 would find it.
bool ReadSetupWithoutCreating(SetupState& setup, ShellTexts& texts, ErrorState& errors);
void CreateSetupFile(ProgramState& state);
// Writes the 62 bytes at the start of "TOLLIX.CNF" (a longer file keeps its tail) and leaves
// the error code for the caller to check.
void SaveSetup(ProgramState& state);
// baud1, baud2, rate1, rate2 and the free forums from the record's texts, and the two bauds into
// the baud heading line of the texts.
void DeriveSetupValues(SetupState& setup, ShellTexts& texts);
// The baud heading from baud1 and baud2 as they stand: DeriveSetupValues lays it, and so does a
// run that prices at other bauds than the file's.
void LayBaudHeading(const SetupState& setup, ShellTexts& texts);
// A rate text in dollars ("12.80") as thousandths of a dollar (12800).
int32_t RateToThousandths(std::string_view rateText);

}  // namespace tollix
