// The full-size logs and the loaded state of the benchmarks.
#include "bench_rig.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "ingest/usage_store.h"
#include "tools/log_generator.h"

namespace tollix::bench {

namespace {

// Writes the full-size logs once per process, in time order and shuffled, and gives the benchmarks
// a state loaded from them. The first UseFullSizeLogs call makes both directories, and every call
// switches the process's current directory to one of them. LoadedRig goes through it before its
// single load. A failure to make the logs, or a load of unexpected size, ends the program with
// status 1.
std::filesystem::path MakeLogDirectory(bool shuffled) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tollix-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("tollix_bench: cannot make a temporary directory");
    std::exit(1);
  }
  const std::filesystem::path directory = pattern;
  std::string error;
  const tools::LogOptions options{
      .records = kFullRecords, .forums = kFullForums, .seed = 1, .year = 1994, .shuffled = shuffled};
  if (!tools::WriteLogs(options, directory, error)) {
    std::fprintf(stderr, "tollix_bench: %s\n", error.c_str());
    std::exit(1);
  }
  return directory;
}

struct LogDirectories {
  std::filesystem::path timeOrder = MakeLogDirectory(false);
  std::filesystem::path shuffled = MakeLogDirectory(true);
  ~LogDirectories() {
    std::error_code ignored;
    // Steps out of both directories first, since the process may still be standing in one of them
    // when static destruction runs.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(timeOrder, ignored);
    std::filesystem::remove_all(shuffled, ignored);
  }
};

}  // namespace

void BenchRig::Load() {
  tools::QuietNotices quiet;
  LoadUsage(state.ingest, state.system, quiet);
}

void UseFullSizeLogs(LogOrder order) {
  static const LogDirectories directories;
  std::filesystem::current_path(order == LogOrder::kTimeOrder ? directories.timeOrder : directories.shuffled);
}

BenchRig& LoadedRig() {
  // Never deleted, so the shared state outlives every static object. Later calls skip this block
  // and leave the current directory alone.
  static BenchRig* rig = [] {
    UseFullSizeLogs(LogOrder::kTimeOrder);
    auto* loaded = new BenchRig;
    loaded->Load();
    // The 150 forums must fill the forum table exactly to its capacity, with all 32,766 records
    // held.
    if (loaded->state.ingest.store.count != kFullRecords || loaded->state.ingest.forums.count != kForumCapacity) {
      std::fprintf(stderr, "tollix_bench: the full-size logs loaded as %d records and %d forum entries\n",
                   loaded->state.ingest.store.count, loaded->state.ingest.forums.count);
      std::exit(1);
    }
    return loaded;
  }();
  return *rig;
}

}  // namespace tollix::bench
