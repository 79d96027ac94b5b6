// Listing the records of a period, priced.
#include "reports/record_listing.h"

#include "reports/record_selection.h"

namespace tollix {

std::vector<ListedRecord> ListRecords(const ReportSources& sources, const Report& report,
                                      const std::optional<Name8>& forum) {
  std::vector<ListedRecord> listed;
  const UsageStore& store = sources.store;
  const size_t held = store.RecordsHeld();
  listed.reserve(held);  // one allocation, whatever the period takes
  WithSelection(report.request, [&](const auto& take) {
    for (size_t r = 1; r <= held; ++r) {
      const UsageRecord& record = store.records[r];
      if (!take(record) || (forum && record.forumName != *forum)) continue;
      const ForumPrices prices = PricesForForum(sources.setup, record.forumName);
      listed.push_back({&record, PriceRecord(record, prices), prices.free});
    }
  });
  return listed;
}

}  // namespace tollix
