// PLACEHOLDER until the configuration lands.
#include "config/setup_file.h"
namespace tollix {
void LoadOrCreateSetup(ProgramState&) {}
void LoadSetup(ProgramState&) {}
void CreateSetupFile(ProgramState&) {}
void SaveSetup(ProgramState&) {}
void DeriveSetupValues(ProgramState&) {}
int32_t RateToThousandths(std::string_view) { return 0; }
}  // namespace tollix
