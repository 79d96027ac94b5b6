// Listing the records of a period, priced.
#include "reports/record_listing.h"

#include "reports/record_selection.h"

namespace tollix {

std::vector<ListedRecord> ListRecords(const ReportSources& sources, const Report& report,
                                      const std::optional<Name8>& forum) {
  std::vector<ListedRecord> listed;
  listed.reserve(sources.records.size());  // one allocation, whatever the period takes
  WithSelection(report.request, [&](const auto& take) {
    for (const UsageRecord& record : sources.records) {
      if (!take(record) || (forum && record.forumName != *forum)) continue;
      const ForumPrices prices = PricesForForum(sources.setup, record.forumName);
      listed.push_back({&record, PriceRecord(record, prices), prices.free});
    }
  });
  return listed;
}

}  // namespace tollix
