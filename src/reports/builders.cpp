// PLACEHOLDER until the reports land.
#include "reports/builders.h"
namespace tollix {
void BuildForumsByYear(ProgramState&) {}
void BuildForumsForMonth(ProgramState&, int) {}
void BuildForumsForDay(ProgramState&, int, int) {}
void BuildMonthsForYear(ProgramState&) {}
}  // namespace tollix
