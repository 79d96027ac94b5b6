// Pricing one run at other values than the setup's.
#include "tollix_report/what_if.h"

#include "config/setup_file.h"

namespace tollix {

void ApplyWhatIf(const WhatIf& whatIf, SetupState& setup, ShellTexts& texts) {
  if (!whatIf.Any()) return;
  if (whatIf.baud1) setup.baud1 = *whatIf.baud1;
  if (whatIf.baud2) setup.baud2 = *whatIf.baud2;
  if (whatIf.rate1) setup.rate1 = *whatIf.rate1;
  if (whatIf.rate2) setup.rate2 = *whatIf.rate2;
  if (whatIf.noFree || !whatIf.freeForums.empty()) {
    // The unused entries are eight blanks, as in the setup record; a forum of eight blanks would
    // be free, as it is with the setup's own blank entries.
    setup.freeForums.fill(kBlankName);
    for (size_t k = 0; k < whatIf.freeForums.size() && k < setup.freeForums.size(); ++k) {
      setup.freeForums[k] = whatIf.freeForums[k];
    }
  }
  LayBaudHeading(setup, texts);
}

}  // namespace tollix
