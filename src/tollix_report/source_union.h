// The records of several directories as one store would hold them: merged in the sort's order,
// each session that several directories hold counted once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/ingest_state.h"

namespace tollix {

struct RecordUnion {
  RecordArray records;  // the union is its first `count` records
  size_t count = 0;
  // For each directory, its records that the union does not hold again: equal in all 26 bytes to
  // those of an earlier directory.
  std::vector<size_t> countedOnce;
  // When asked for: for each record of the union, the directory it was kept from.
  std::vector<uint32_t> keptFrom;

  RecordView View() const { return count > 0 ? RecordView(records.data(), count) : RecordView(); }
};

// The union of the directories' records, each directory's given as its store holds them (sorted
// stably by the 22-byte key), in the order of the directories. A record value (all 26 bytes) is
// held as often as the one directory that holds it most often, its copies kept from the first
// directories that have them; the union is in the order of the key, equal keys in the order of
// the directories and then as each directory holds them. One merge of the sorted stores, in time
// n log(directories), plus n log n at worst for the records of one key.
RecordUnion MergeSources(std::span<const RecordView> directories, bool keepOrigins);

}  // namespace tollix
