// What-if pricing: other bauds, rates or free forums than the setup's, for one run of
// tollix-report. They replace the values derived from TOLLIX.CNF in memory; the file is never
// written.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/name8.h"
#include "model/setup.h"
#include "model/shell_texts.h"

namespace tollix {

inline constexpr size_t kFreeForumCount = 5;

struct WhatIf {
  std::optional<int16_t> baud1, baud2;
  std::optional<int32_t> rate1, rate2;  // thousandths of a dollar an hour
  std::vector<Name8> freeForums;        // --free, up to five: they replace all of the setup's
  bool noFree = false;                  // --no-free: no forum is free

  bool Any() const { return baud1 || baud2 || rate1 || rate2 || !freeForums.empty() || noFree; }
};

// The setup's derived values (and the baud heading, which shows the bauds) as the options
// change them; what no option names stays as TOLLIX.CNF has it.
void ApplyWhatIf(const WhatIf& whatIf, SetupState& setup, ShellTexts& texts);

}  // namespace tollix
