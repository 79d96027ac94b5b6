// Reports over the records of several directories, each record at its own directory's prices.
#include "tollix_report/report_input.h"

#include "reports/builders.h"
#include "reports/pricing.h"

namespace tollix {

namespace {

ReportSources SourcesAt(const ReportInput& input, const SetupState& setup) {
  return {input.View(), input.forums, setup, input.texts.monthNames};
}

// Each record's minutes as read, put back however the builds end.
class KeptMinutes {
 public:
  explicit KeptMinutes(std::span<UsageRecord> records) : records_(records) {
    minutes_.reserve(records.size());
    for (const UsageRecord& record : records) minutes_.push_back(record.minutes);
  }
  KeptMinutes(const KeptMinutes&) = delete;
  KeptMinutes& operator=(const KeptMinutes&) = delete;
  ~KeptMinutes() {
    for (size_t i = 0; i < records_.size(); ++i) records_[i].minutes = minutes_[i];
  }
  // The minutes of the records that the setup of `by` prices, and 0 for every other.
  void Show(const std::vector<uint32_t>& pricedBy, uint32_t by) {
    for (size_t i = 0; i < records_.size(); ++i) {
      records_[i].minutes = pricedBy[i] == by ? minutes_[i] : LittleInt16{};
    }
  }

 private:
  std::span<UsageRecord> records_;
  std::vector<LittleInt16> minutes_;
};

}  // namespace

bool PricesAlike(const SetupState& a, const SetupState& b) {
  return a.baud1 == b.baud1 && a.rate1 == b.rate1 && a.rate2 == b.rate2 && a.freeForums == b.freeForums;
}

std::vector<uint32_t> PricingSetups(const ReportInput& input) {
  std::vector<bool> pricing(input.sources.size(), false);
  for (const uint32_t by : input.pricedBy) pricing[by] = true;
  std::vector<uint32_t> setups;
  for (uint32_t by = 0; by < pricing.size(); ++by) {
    if (pricing[by]) setups.push_back(by);
  }
  return setups;
}

Report BuildInputReport(ReportInput& input, const ReportRequest& request) {
  if (input.pricedBy.empty()) return BuildReport(SourcesAt(input, input.FirstSetup()), request);
  KeptMinutes kept(input.records);
  std::optional<Report> report;
  for (const uint32_t by : PricingSetups(input)) {
    kept.Show(input.pricedBy, by);
    // Every build takes the same records into the same lines under the same label: only the sums
    // differ, and a record of minutes 0 adds nothing to them.
    const Report part = BuildReport(SourcesAt(input, input.sources[by].setup), request);
    if (!report) {
      report = part;
      continue;
    }
    for (size_t k = 0; k < report->lines.size(); ++k) AddSums(report->lines[k], part.lines[k]);
    // The lines of years: the same in every build, as every build takes every record's date.
    for (size_t k = 0; k < report->timeLines.size() && k < part.timeLines.size(); ++k) {
      AddSums(report->timeLines[k], part.timeLines[k]);
    }
  }
  return std::move(*report);  // pricedBy names at least the first directory
}

std::vector<ListedRecord> ListInputRecords(const ReportInput& input, const Report& report,
                                           const std::optional<Name8>& forum) {
  std::vector<ListedRecord> listed = ListRecords(SourcesAt(input, input.FirstSetup()), report, forum);
  if (input.pricedBy.empty()) return listed;
  for (ListedRecord& entry : listed) {
    const uint32_t by = input.pricedBy[static_cast<size_t>(entry.record - input.records.data())];
    if (by == 0) continue;
    const ForumPrices prices = PricesForForum(input.sources[by].setup, entry.record->forumName);
    entry.priced = PriceRecord(*entry.record, prices);
    entry.free = prices.free;
  }
  return listed;
}

}  // namespace tollix
