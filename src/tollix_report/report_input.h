// What a report of tollix-report is made from: one directory's store as the program holds it,
// or the union of several directories, each record priced at the setup of the directory it was
// kept from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "model/ingest_state.h"
#include "model/report.h"
#include "model/setup.h"
#include "model/shell_texts.h"
#include "reports/record_listing.h"

namespace tollix {

// One directory of the report, as the report keeps it once its logs are read.
struct ReportSource {
  std::string directory;  // as -C gave it; empty for the directory the program started in
  std::string name;       // as messages name it: the directory with its control bytes escaped
  SetupState setup;       // its own (TOLLIX.CNF, or the defaults), as the what-if options leave it
  size_t records = 0;      // read there
  size_t countedOnce = 0;  // not added to the union: equal in all 26 bytes to an earlier directory's
  int16_t recordLimit = 0;
  bool limitReached = false;
  std::vector<std::string> incomplete;  // why its logs were not read whole (IncompleteReading)
};

struct ReportInput {
  ShellTexts texts;  // the first directory's: its print title, and the baud heading of its setup
  std::vector<ReportSource> sources;  // in the order of -C
  std::span<UsageRecord> records;     // in the store's order: the one store's, or the union's
  RecordArray unionRecords;           // several directories: where the union's records are
  // Where the directories' setups price alike, empty. Else, for each record, the directory whose
  // setup prices it: the first one whose setup prices as that of the directory it was kept from.
  std::vector<uint32_t> pricedBy;
  ForumTable forums;  // built over the records, as the program builds it over its store
  bool forumsOverflow = false;
  CivilDate today;  // the day the period words count from: --today, else the system's date

  RecordView View() const { return {records.data(), records.size()}; }
  const SetupState& FirstSetup() const { return sources.front().setup; }
};

// Whether two setups price every record alike: the same baud of class 1, rates and free forums.
bool PricesAlike(const SetupState& a, const SetupState& b);

// With pricedBy, the directories whose setups price a record, in the order of -C.
std::vector<uint32_t> PricingSetups(const ReportInput& input);

// The report of the request over the input's records, each priced at its directory's setup:
// what one directory holding them all would give with one setup. With several setups, the report
// is built once for each, over every record, the minutes of those it does not price set to 0
// meanwhile (so every build takes the same records into the same lines), and the sums added.
Report BuildInputReport(ReportInput& input, const ReportRequest& request);

// The records the report took, each priced at its directory's setup.
std::vector<ListedRecord> ListInputRecords(const ReportInput& input, const Report& report,
                                           const std::optional<Name8>& forum);

}  // namespace tollix
