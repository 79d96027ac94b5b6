// The twelve logs read on several threads: 24 tasks taken in turn by whichever thread is free,
// first the twelve counts, then the twelve parses.
//
// A count reads its log as the parse will and notes, for each of the log's forums, how many
// records it has, which forum each record has, and the earliest and latest date and time.
// When every log's moments come after the logs before it, the sorted store is the forums in
// order of their names, each with its records month after month: every record's place is then
// known before it is parsed, and the parse writes it there (a log not in time order has its
// forums' places put in order of date and time afterwards). Otherwise each log's records take
// the places after the logs before it, as reading month after month gives them, for the sort.
#include "ingest/spread_load.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <compare>
#include <functional>
#include <new>
#include <memory>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

#include "ingest/forum_numbers.h"
#include "ingest/log_lines.h"
#include "ingest/log_reader.h"
#include "ingest/log_record.h"
#include "ingest/usual_line.h"
#include "platform/files.h"

namespace tollix {

namespace {

constexpr unsigned kMonths = 12;
constexpr uint64_t kStoreRecordsMax = 32767;  // the store counts its records in 16 bits

// A record's date and time text, as numbers that compare as the texts do byte by byte.
struct Moment {
  uint64_t date = 0;
  uint64_t time = 0;
  auto operator<=>(const Moment&) const = default;
};

Moment MomentOf(const UsageRecord& record) { return {KeyWord(record.dateText), KeyWord(record.timeText)}; }

// What a log's records are, as its count finds them and its parse must find them again.
struct LogShape {
  uint64_t records = 0;
  Moment earliest{UINT64_MAX, UINT64_MAX};
  Moment latest;
  bool inTimeOrder = true;  // each record's moment at or after the one before it

  void Add(const UsageRecord& record) {
    const Moment moment = MomentOf(record);
    if (records > 0) inTimeOrder &= latestSeen <= moment;
    latestSeen = moment;
    earliest = std::min(earliest, moment);
    latest = std::max(latest, moment);
    ++records;
  }
  bool operator==(const LogShape& other) const {
    return records == other.records && earliest == other.earliest && latest == other.latest &&
           inTimeOrder == other.inTimeOrder;
  }

 private:
  Moment latestSeen;
};

struct MonthLog {
  std::string path;  // the name the log was found by; empty when the month has none
  // Written by the count, before its CountDone.
  LogShape shape;
  ForumNumbers forums;            // the log's forums, in the order they first come, and their records
  // Each record's forum, in the order of the log: a log counts at most 32,768 records.
  std::vector<uint16_t> forumOf;
  // Set by the plan: the place of each forum's first record (placed loads; the parse moves each
  // on past the forum's records), and the place of the log's first record (loads in log order).
  std::vector<uint32_t> forumPlaces;
  std::vector<uint32_t> numberOf;  // the plan's: each of the log's forums among all the logs' names
  uint64_t firstPlace = 0;
  bool written = false;

  // Room for the usual counts, taken before the helper threads start, so that they allocate
  // nothing: a thread's first allocation would make it a heap of its own. A record's line
  // takes three bytes at least, with its line end.
  void Reserve(uint64_t fileBytes, uint64_t capacity) {
    forumOf.reserve(static_cast<size_t>(std::min(fileBytes / 3 + 1, capacity + 1)));
    forums.Reserve(kUsualForums);
    forumPlaces.reserve(kUsualForums);
    numberOf.reserve(kUsualForums);
  }
  static constexpr size_t kUsualForums = 256;
};

// What the plan works in, taken with the months' room.
struct PlanSpace {
  ForumNumbers all;               // the distinct names of all the logs, as they first come
  std::vector<uint32_t> byName;   // their numbers in order of the names
  std::vector<uint32_t> rank;     // each number's place in that order
  std::vector<uint32_t> runs;     // by rank and month: the forum's records in the log, then their first place

  void Reserve() {
    all.Reserve(MonthLog::kUsualForums);
    byName.reserve(MonthLog::kUsualForums);
    rank.reserve(MonthLog::kUsualForums);
    runs.reserve(MonthLog::kUsualForums * kMonths);
  }
};

// A record's date and time in a forum's run of a month, with its place in the run below the
// time's six bytes: no two are equal, so any sort of them keeps equal moments as they came.
struct OrderKey {
  uint64_t date;
  uint64_t timeAndPlace;
  bool operator<(const OrderKey& other) const {
    return date != other.date ? date < other.date : timeAndPlace < other.timeAndPlace;
  }
  size_t place() const { return static_cast<size_t>(timeAndPlace & 0xFFFF); }
  void SetPlace(size_t at) { timeAndPlace = (timeAndPlace & ~uint64_t{0xFFFF}) | at; }
};
static_assert(kStoreRecordsMax <= 0xFFFF, "a place in a run takes the time key's low 16 bits");

struct Load {
  std::array<MonthLog, kMonths> months;
  PlanSpace plan;
  // Room for the keys of the forums of more than a few records a month in logs out of time
  // order, a slice for each log at its first record's place in log order. Only what a sort
  // writes is ever touched.
  std::unique_ptr<OrderKey[]> orderKeys;
  UsageRecord* places = nullptr;  // the store's position 1
  uint64_t capacity = 0;          // the records the store takes before it is full
  std::atomic<unsigned> nextTask{0};
  std::atomic<unsigned> countsDone{0};
  std::atomic<bool> planned{false};
  std::atomic<bool> givenUp{false};
  bool placed = false;  // the parses write each record at its sorted place
  std::atomic<unsigned> running{0};  // helper threads not yet done with the load
  std::function<void()> afterCounts;
};

// Reads every record of a log, as the reader cuts its lines (every line but a blank one),
// while `take` returns true; with kKeyOnly only the records' sort keys are filled in.
template <bool kKeyOnly, typename Take>
bool ForEachRecord(const char* path, Take take) {
  LogLineReader reader;
  int status = kLogLineRead;
  UsageRecord record{};
  for (;;) {
    const std::string_view line = reader.NextLogLine(path, status);
    if (status != kLogLineRead) return true;
    if (IsBlankLogLine(line)) continue;
    if constexpr (kKeyOnly) {
      FillRecordKeyFromLine(record, line);
    } else {
      FillRecordFromLine(record, line);
    }
    if (!take(record)) return false;
  }
}

// A log's count. It stops past the store's capacity: the rest of a huge log is not read.
void CountMonth(Load& load, MonthLog& month) {
  if (month.path.empty()) return;
  ForEachRecord<true>(month.path.c_str(), [&](const UsageRecord& record) {
    if (month.shape.records == load.capacity) {
      month.shape.records = load.capacity + 1;  // the store fills: read month after month
      return false;
    }
    month.shape.Add(record);
    month.forumOf.push_back(static_cast<uint16_t>(month.forums.Count(NameWord(record))));
    return true;
  });
}

// Once every log is counted: whether the records can be placed, and where.
void Plan(Load& load) {
  uint64_t total = 0;
  bool ascending = true;
  std::optional<Moment> latestBefore;
  for (const MonthLog& month : load.months) {
    total += month.shape.records;
    if (month.shape.records == 0) continue;
    if (latestBefore && month.shape.earliest < *latestBefore) ascending = false;
    latestBefore = std::max(latestBefore.value_or(Moment{}), month.shape.latest);
  }
  if (total > load.capacity) {
    load.givenUp = true;
    return;
  }
  uint64_t first = 0;
  for (MonthLog& month : load.months) {
    month.firstPlace = first;
    first += month.shape.records;
  }
  load.placed = ascending;
  if (!ascending) return;
  // The distinct names of all the logs, numbered as they first come, then ranked by name: the
  // places run on forum after forum by name, and within a forum month after month.
  PlanSpace& space = load.plan;
  for (MonthLog& month : load.months) {
    const std::vector<uint64_t>& names = month.forums.names();
    month.numberOf.resize(names.size());
    for (size_t f = 0; f < names.size(); ++f) month.numberOf[f] = space.all.Count(names[f]);
  }
  const std::vector<uint64_t>& distinct = space.all.names();
  space.byName.resize(distinct.size());
  for (uint32_t n = 0; n < space.byName.size(); ++n) space.byName[n] = n;
  const auto order = [&](uint32_t n) {
    uint64_t word = distinct[n];
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
  };
  std::sort(space.byName.begin(), space.byName.end(), [&](uint32_t a, uint32_t b) { return order(a) < order(b); });
  space.rank.resize(distinct.size());
  for (uint32_t r = 0; r < space.byName.size(); ++r) space.rank[space.byName[r]] = r;
  space.runs.assign(distinct.size() * kMonths, 0);
  const auto run = [&](const MonthLog& month, size_t f, unsigned m) -> uint32_t& {
    return space.runs[space.rank[month.numberOf[f]] * kMonths + m];
  };
  for (unsigned m = 0; m < kMonths; ++m) {
    const std::vector<uint32_t>& sizes = load.months[m].forums.sizes();
    for (size_t f = 0; f < sizes.size(); ++f) run(load.months[m], f, m) = sizes[f];
  }
  uint32_t place = 0;
  for (uint32_t& records : space.runs) place += std::exchange(records, place);
  for (unsigned m = 0; m < kMonths; ++m) {
    MonthLog& month = load.months[m];
    month.forumPlaces.resize(month.numberOf.size());
    for (size_t f = 0; f < month.numberOf.size(); ++f) month.forumPlaces[f] = run(month, f, m);
  }
}

// Puts the records of each of the log's forums in order of date and time, equal ones as they
// came: their keys are sorted (a few by insertion on the stack, more in the load's room for
// them), and the records then moved once, cycle by cycle.
void OrderForumsOfMonth(const Load& load, const MonthLog& month) {
  constexpr size_t kFew = 64;
  std::array<OrderKey, kFew> fewKeys;
  const auto earlier = [](const UsageRecord& a, const UsageRecord& b) { return MomentOf(a) < MomentOf(b); };
  for (size_t f = 0; f < month.forumPlaces.size(); ++f) {
    const size_t n = month.forums.sizes()[f];
    UsageRecord* const first = load.places + month.forumPlaces[f] - n;  // the parse moved it past the run
    if (n > kFew && load.orderKeys == nullptr) {
      if (!std::is_sorted(first, first + n, earlier)) std::stable_sort(first, first + n, earlier);
      continue;
    }
    OrderKey* const keys = n <= kFew ? fewKeys.data() : load.orderKeys.get() + month.firstPlace;
    bool sorted = true;
    for (size_t i = 0; i < n; ++i) {
      keys[i] = {KeyWord(first[i].dateText), KeyWord(first[i].timeText) | i};
      sorted &= i == 0 || !(keys[i] < keys[i - 1]);
    }
    if (sorted) continue;
    if (n <= kFew) {
      for (size_t i = 1; i < n; ++i) {
        const OrderKey key = keys[i];
        size_t to = i;
        for (; to > 0 && key < keys[to - 1]; --to) keys[to] = keys[to - 1];
        keys[to] = key;
      }
    } else {
      std::sort(keys, keys + n);
    }
    // Place i takes the record from keys[i].place(); a place once filled is marked as its own.
    for (size_t i = 0; i < n; ++i) {
      size_t from = keys[i].place();
      if (from == i) continue;
      const UsageRecord held = first[i];
      size_t to = i;
      do {
        first[to] = first[from];
        keys[to].SetPlace(to);
        to = from;
        from = keys[to].place();
      } while (from != i);
      first[to] = held;
      keys[to].SetPlace(to);
    }
  }
}

// A log's parse, into the places the plan gave its records.
void ParseMonth(Load& load, MonthLog& month) {
  if (month.shape.records == 0) return;
  month.written = true;
  // The places of the log's forums, each moved on as a record takes it.
  std::vector<uint32_t>& next = month.forumPlaces;
  LogShape found;
  const std::vector<uint64_t>& names = month.forums.names();
  const bool whole = ForEachRecord<false>(month.path.c_str(), [&](const UsageRecord& record) {
    const uint64_t r = found.records;
    if (r == month.shape.records) return false;
    UsageRecord* place = load.places + month.firstPlace + r;
    if (load.placed) {
      // A record of another forum than the count found here would take another's place.
      const uint16_t forum = month.forumOf[r];
      if (NameWord(record) != names[forum]) return false;
      place = load.places + next[forum]++;
    }
    *place = record;
    found.Add(record);
    return true;
  });
  // A log that changed since it was counted would not give the records the plan is for.
  if (!whole || !(found == month.shape)) {
    load.givenUp = true;
    return;
  }
  if (load.placed && !month.shape.inTimeOrder) OrderForumsOfMonth(load, month);
}

// One count done; the last one makes the plan and wakes the threads waiting for it, also when
// the load was given up.
void CountDone(Load& load) {
  if (load.countsDone.fetch_add(1, std::memory_order_acq_rel) + 1 != kMonths) return;
  try {
    if (!load.givenUp.load(std::memory_order_relaxed)) Plan(load);
    if (load.afterCounts) load.afterCounts();
  } catch (...) {  // no memory for the plan
    load.givenUp = true;
  }
  load.planned.store(true, std::memory_order_release);
  load.planned.notify_all();
}

// The threads waiting for the plan turn for up to a millisecond, about as long as the counts
// take, before they sleep: on a machine whose idle processors are halted (a virtual one, often)
// a sleeping thread runs a tenth of a millisecond or more after it is woken.
void AwaitPlan(Load& load) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
  for (unsigned turn = 1; !load.planned.load(std::memory_order_acquire); ++turn) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    if (turn % 64 == 0 && std::chrono::steady_clock::now() > until) {
      load.planned.wait(false, std::memory_order_acquire);
      return;
    }
  }
}

void RunTasks(Load& load) {
  for (;;) {
    const unsigned task = load.nextTask.fetch_add(1, std::memory_order_relaxed);
    if (task >= 2 * kMonths) return;
    // A task taken once the load is given up is only marked done.
    try {
      if (task < kMonths) {
        if (!load.givenUp.load(std::memory_order_relaxed)) CountMonth(load, load.months[task]);
      } else {
        AwaitPlan(load);
        if (!load.givenUp.load(std::memory_order_relaxed)) ParseMonth(load, load.months[task - kMonths]);
      }
    } catch (...) {  // no memory for a log's forums or a long last line's text
      load.givenUp = true;
    }
    if (task < kMonths) CountDone(load);
  }
}

// The signals a helper leaves to the main thread: all but those of a fault in the helper's own
// work. A signal that ends or stops the program is then taken where the screen is drawn.
void LeaveSignalsToMainThread() {
  sigset_t signals;
  sigfillset(&signals);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) sigdelset(&signals, fault);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// A helper thread on a stack of its own size: the tasks need a few pages of it, and small
// stacks are kept by the thread library for the next threads rather than unmapped.
bool StartHelper(Load& load) {
  constexpr size_t kHelperStack = 256 * 1024;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  bool started = pthread_attr_setstacksize(&attributes, kHelperStack) == 0 &&
                 pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0;
  if (started) {
    pthread_t thread;
    started = pthread_create(&thread, &attributes, [](void* given) -> void* {
      Load& load = *static_cast<Load*>(given);
      LeaveSignalsToMainThread();
      RunTasks(load);
      load.running.fetch_sub(1, std::memory_order_release);
      return nullptr;
    }, &load) == 0;
  }
  pthread_attr_destroy(&attributes);
  return started;
}

}  // namespace

unsigned LoadThreadsOfMachine() {
  // The processors this process may run on (taskset, a container's CPU set), which may be
  // fewer than the machine has.
  unsigned processors = std::thread::hardware_concurrency();
#if defined(__linux__)
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
  return std::clamp(processors, 1u, kMonths);
}

SpreadLoadResult ReadLogsAtOnce(ProgramState& state, unsigned threads, uint64_t fromBytes,
                                std::function<void()> afterCounts) {
  UsageStore& store = state.ingest.store;
  threads = std::min(threads, kMonths);
  if (threads < 2 || store.count != 0 || store.records.size() < 2 || store.limit <= 0) return SpreadLoadResult::kNotRead;

  Load load;
  load.afterCounts = std::move(afterCounts);
  load.places = &store.records[1];
  load.capacity = std::min<uint64_t>(static_cast<uint64_t>(store.limit), store.records.size() - 1);
  uint64_t bytes = 0;
  std::vector<std::pair<unsigned, uint64_t>> months;  // the ordinary files: month and size
  for (unsigned m = 0; m < kMonths; ++m) {
    struct stat info;
    const std::optional<std::string> found = ExistingFile(state.ingest.logFileNames[m + 1].c_str(), &info);
    if (!found) continue;
    load.months[m].path = *found;
    if (!S_ISREG(info.st_mode)) continue;  // no records: the reader opens only ordinary files
    bytes += static_cast<uint64_t>(info.st_size);
    months.push_back({m, static_cast<uint64_t>(info.st_size)});
  }
  if (bytes < fromBytes) return SpreadLoadResult::kNotRead;
  try {
    for (const auto& [m, fileBytes] : months) load.months[m].Reserve(fileBytes, load.capacity);
    load.plan.Reserve();
    load.orderKeys.reset(new (std::nothrow) OrderKey[load.capacity]);
  } catch (const std::bad_alloc&) {
    return SpreadLoadResult::kNotRead;
  }

  // The helper threads are let go rather than joined: each one's last touch of the load is to
  // count itself out, and waiting for that spares waiting for each thread's end in turn.
  for (unsigned started = 1; started < threads; ++started) {
    load.running.fetch_add(1, std::memory_order_relaxed);
    if (!StartHelper(load)) {
      load.running.fetch_sub(1, std::memory_order_relaxed);
      break;  // fewer threads than asked for: the tasks are shared by those there are
    }
  }
  RunTasks(load);
  // A wait here rather than a turn-taking loop would need the last helper to wake this thread,
  // a touch of the load after it counted itself out.
  while (load.running.load(std::memory_order_acquire) != 0) std::this_thread::yield();

  uint64_t total = 0;
  for (const MonthLog& month : load.months) total += month.shape.records;
  if (load.givenUp || total > load.capacity) {
    // What the parses wrote goes again: the store is as empty as it was.
    const bool anyWritten = std::any_of(load.months.begin(), load.months.end(), [](const MonthLog& m) { return m.written; });
    if (anyWritten) std::fill(load.places, load.places + std::min(total, load.capacity), UsageRecord{});
    return SpreadLoadResult::kNotRead;
  }
  store.count = static_cast<int16_t>(total);
  if (total > 0) {
    SetCountText(state.display.countText, store.count);
    state.console.PutText(state.display.countText, 1, 8, state.display.colours.emphasis);
  }
  return load.placed ? SpreadLoadResult::kSorted : SpreadLoadResult::kInLogOrder;
}

}  // namespace tollix
