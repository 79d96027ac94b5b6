// The record listing: every usage record a report's period takes, one by one in the store's
// order (that of "TOLLIX.CUM"), each priced as AddUsage prices it.
#pragma once

#include <optional>
#include <vector>

#include "base/name8.h"
#include "model/report.h"
#include "reports/builders.h"
#include "reports/pricing.h"

namespace tollix {

struct ListedRecord {
  const UsageRecord* record;
  PricedRecord priced;  // its class, minutes as counted and cost
  bool free;            // its forum is one of the free forums: the cost is 0
};

// The records that the report took (the period of its request, settled as the builder settled
// it), only those of `forum` when one is given (compared on all eight bytes, as the free forums
// are). The costs of the records of one report line add up to that line's cost.
std::vector<ListedRecord> ListRecords(const ReportSources& sources, const Report& report,
                                      const std::optional<Name8>& forum);

}  // namespace tollix
