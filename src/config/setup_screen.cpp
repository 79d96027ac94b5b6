// PLACEHOLDER until the setup screen lands.
#include "config/setup_screen.h"
namespace tollix {
void ChangeSetup(ProgramState&) {}
void EditField(ProgramState&, std::span<char>, int, int, uint8_t) {}
}  // namespace tollix
