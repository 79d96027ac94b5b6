// The one record of a run: every member grouped by the subsystem that owns it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "console/colour_set.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/printer.h"
#include "model/error_state.h"
#include "model/ingest_state.h"
#include "model/setup.h"
#include "model/shell_texts.h"
#include "platform/files.h"
#include "platform/system.h"

namespace tollix {

// The error state of model/ keeps the file layer's error codes as they are.
static_assert(std::is_same_v<decltype(ErrorState::lastFileError), FileError>);

// The main menu's choices.
struct MenuState {
  int16_t chosenMonth = 0;
  int16_t chosenDay = 0;
  KeyCode lastKey = 0;
};

struct ProgramState {
  ProgramState(Console& console_, SystemInfo& system_, PrinterDevice& printer_)
      : console(console_), system(system_), printer(printer_) {}

  Console& console;
  SystemInfo& system;
  PrinterDevice& printer;

  DisplayState display;
  ShellTexts texts;
  MenuState menu;
  ErrorState errors;
  SetupState setup;
  IngestState ingest;
};

}  // namespace tollix
