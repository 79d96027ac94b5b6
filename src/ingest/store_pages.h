// The store's pages made ahead of the load's writes, in batches: one system call for each batch,
// where the first write to each page would make it alone, for about twice as much.
#pragma once

#include <algorithm>
#include <cstddef>

#include "model/ingest_state.h"
#include "platform/pages.h"

namespace tollix {

// The first batch holds 64 KB of records; each after it twice the one before, up to 512 KB: the
// system makes a batch's pages for less the fewer calls it takes, and what is made beyond the
// last record written is never more than the first batch and as much again as was written.
inline constexpr size_t kFirstPagesBatch = 65536 / sizeof(UsageRecord);
inline constexpr size_t kLargestPagesBatch = 8 * kFirstPagesBatch;

// Before record `index` of the store is written: when it is beyond the records whose pages are
// made, the next batch's pages are made from it on. Records never written are never made.
inline void PrepareRecords(UsageStore& store, size_t index) {
  if (index < store.pagesMadeTo || index >= store.records.size()) return;
  const size_t batch = std::max(store.nextPagesBatch, kFirstPagesBatch);
  store.pagesMadeTo = std::min(store.records.size(), index + batch);
  store.nextPagesBatch = std::min(2 * batch, kLargestPagesBatch);
  MakePages(&store.records[index], store.records.data() + store.pagesMadeTo);
}

}  // namespace tollix
