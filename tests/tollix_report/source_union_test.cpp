// The union of several directories' records, held to its plain definition: each directory in
// turn adds the copies of a value beyond those the union already holds, then a stable sort.
#include "tollix_report/source_union.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>


namespace tollix {
namespace {

using Value = std::string;  // the 26 bytes
// Equality here is of the whole record: two sessions of one forum and moment that differ only in
// baud or minutes give different values. The size is passed, so zero bytes inside the integers do
// not end the string.
Value ValueOf(const UsageRecord& record) { return Value(reinterpret_cast<const char*>(&record), sizeof record); }

// The fields of RecordUnion that ExpectUnion compares. keptFrom runs parallel to records and holds
// an index into the directories; countedOnce has one entry per directory, zeros included.
struct Plain {
  std::vector<UsageRecord> records;
  std::vector<uint32_t> keptFrom;
  std::vector<size_t> countedOnce;
};

// Traced on {a}, {a, a, a}, {a, a}: the first directory adds one copy; in the second the first
// copy is matched and two are added; in the third both are matched. The union holds 3 and
// countedOnce is {0, 1, 2}.
Plain PlainUnion(const std::vector<std::vector<UsageRecord>>& directories) {
  Plain plain;
  std::map<Value, size_t> held;  // copies of each value in the union so far
  std::vector<std::pair<UsageRecord, uint32_t>> kept;
  for (uint32_t d = 0; d < directories.size(); ++d) {
    std::map<Value, size_t> here;
    size_t once = 0;
    for (const UsageRecord& record : directories[d]) {
      // held stands still while one directory is read, so the nth copy here is weighed against
      // what the earlier directories gave, and repeats within a directory are kept.
      if (++here[ValueOf(record)] > held[ValueOf(record)]) {
        kept.emplace_back(record, d);
      } else {
        ++once;
      }
    }
    // The greater count, not the latest: after {a, a, a} and {a}, a plain assignment would lower
    // held to 1, and a third directory with {a, a} would wrongly add a copy.
    for (const auto& [value, count] : here) held[value] = std::max(held[value], count);
    plain.countedOnce.push_back(once);
  }
  // kept is in directory order, so stability leaves equal keys by directory, then in their own
  // order. The index travels in the pair to stay with its record.
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return SortKeyLess(a.first, b.first); });
  for (const auto& [record, directory] : kept) {
    plain.records.push_back(record);
    plain.keptFrom.push_back(directory);
  }
  return plain;
}

UsageRecord Record(const std::string& forum, const std::string& date, const std::string& time, int16_t baud,
                   int16_t minutes) {
  // Zeroed first, so that no byte left unset below can make two like records differ in ValueOf.
  UsageRecord record{};
  // Short text keeps the blanks behind it; text longer than the field is cut.
  const auto lay = [](auto& field, const std::string& text) {
    field.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
  };
  lay(record.forumName, forum);
  lay(record.dateText, date);
  lay(record.timeText, time);
  record.baud.Set(baud);
  record.minutes.Set(minutes);
  return record;
}

void Sorted(std::vector<UsageRecord>& records) {
  std::stable_sort(records.begin(), records.end(), SortKeyLess);
}

// The counts are asserted first because the loop indexes both lists by merged.count. A failed
// ASSERT returns from this function only, not from the test that called it.
void ExpectUnion(const std::vector<std::vector<UsageRecord>>& directories) {
  std::vector<RecordView> views;
  for (const auto& records : directories) views.emplace_back(records.data(), records.size());
  const RecordUnion merged = MergeSources(views, true);
  const Plain plain = PlainUnion(directories);
  ASSERT_EQ(merged.count, plain.records.size());
  for (size_t i = 0; i < merged.count; ++i) {
    ASSERT_EQ(ValueOf(merged.records[i]), ValueOf(plain.records[i])) << "record " << i;
  }
  EXPECT_EQ(merged.keptFrom, plain.keptFrom);
  EXPECT_EQ(merged.countedOnce, plain.countedOnce);
  EXPECT_EQ(MergeSources(views, false).keptFrom, std::vector<uint32_t>{}) << "origins only when asked for";
}

TEST(MergeSources, CopiesCountOnceAndRepeatsWithinADirectoryCount) {
  const UsageRecord a = Record("CHESS", "19940105", "100000", 2400, 50);
  const UsageRecord b = Record("CHESS", "19940105", "100000", 9600, 50);  // the same moment, another session
  const UsageRecord c = Record("ASTRO", "19931231", "235959", 2400, 10);
  struct Case {
    const char* name;
    std::vector<std::vector<UsageRecord>> directories;
    size_t count;
    std::vector<size_t> countedOnce;
  } cases[] = {
      {"three copies of one year count once", {{c, a, b}, {c, a, b}, {c, a, b}}, 3, {0, 3, 3}},
      {"a record twice in each directory counts twice", {{a, a}, {a, a}}, 2, {0, 2}},
      {"as often as the directory that holds it most often", {{a}, {a, a, a}, {a, a}}, 3, {0, 1, 2}},
      {"records of one moment are not one session", {{a}, {b}}, 2, {0, 0}},
      {"an empty directory", {{}, {a, c}, {}}, 2, {0, 0, 0}},
      {"no directory", {}, 0, {}},
  };
  // Not const, since the directories are sorted in place before they are merged. The expected
  // numbers are written by hand, so they hold MergeSources without leaning on PlainUnion.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& records : c.directories) Sorted(records);
    std::vector<RecordView> views;
    for (const auto& records : c.directories) views.emplace_back(records.data(), records.size());
    const RecordUnion merged = MergeSources(views, true);
    EXPECT_EQ(merged.count, c.count);
    EXPECT_EQ(merged.countedOnce, c.countedOnce);
    ExpectUnion(c.directories);
  }
}

TEST(MergeSources, EqualKeysKeepTheOrderOfTheDirectoriesThenTheirOwn) {
  // One moment of one forum in two directories, four sessions: the union holds the first's two,
  // as its store holds them, then the second's.
  const std::vector<UsageRecord> first = {Record("F", "19940101", "120000", 1, 1), Record("F", "19940101", "120000", 3, 1)};
  const std::vector<UsageRecord> second = {Record("F", "19940101", "120000", 2, 1), Record("F", "19940101", "120000", 0, 1)};
  const RecordView views[] = {first, second};
  const RecordUnion merged = MergeSources(views, true);
  ASSERT_EQ(merged.count, 4u);
  std::vector<int> bauds;
  for (size_t i = 0; i < merged.count; ++i) bauds.push_back(merged.records[i].baud.Get());
  // Neither ascending nor descending, so an order by baud would show.
  EXPECT_EQ(bauds, (std::vector<int>{1, 3, 2, 0}));
  EXPECT_EQ(merged.keptFrom, (std::vector<uint32_t>{0, 0, 1, 1}));
}

// Directories drawn from a few forums, days, moments, bauds and minutes, so that equal keys and
// equal records are common, some directories copies or parts of others, and one moment held by
// hundreds of records (a group that takes the sort).
TEST(MergeSources, AsThePlainDefinitionOnDrawnDirectories) {
  std::mt19937 draw(1994);
  // Gives 0 to n - 1; n must be above 0.
  const auto pick = [&](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 300; ++round) {
    std::vector<std::vector<UsageRecord>> directories(static_cast<size_t>(1 + pick(5)));
    for (auto& records : directories) {
      const int kind = pick(4);
      // A copy needs an earlier directory, so the first one is always drawn afresh. The pointer
      // difference is this directory's own index: at index 3, pick(3) chooses among 0 to 2.
      if (kind == 0 && &records != &directories.front()) {
        records = directories[static_cast<size_t>(pick(static_cast<int>(&records - directories.data())))];
        // Drops from none to all of the records; the + 1 also keeps pick's argument above 0 for an
        // empty copy. What remains is the front of a sorted list, so the sort below can be
        // skipped.
        records.resize(records.size() - static_cast<size_t>(pick(static_cast<int>(records.size()) + 1)));
        continue;
      }
      const int size = kind == 1 ? 300 : pick(40);
      for (int i = 0; i < size; ++i) {
        // The large group has one key and only 12 values (3 bauds by 4 minutes), so its 300
        // records must repeat. The others draw from 162 values, with minutes from -1 to 1.
        records.push_back(kind == 1 ? Record("SAME", "19940301", "101010", static_cast<int16_t>(pick(3)),
                                             static_cast<int16_t>(pick(4)))
                                    : Record(std::string(1, static_cast<char>('A' + pick(3))),
                                             "1994010" + std::to_string(1 + pick(3)), "00000" + std::to_string(pick(3)),
                                             static_cast<int16_t>(pick(2)), static_cast<int16_t>(pick(3) - 1)));
      }
      Sorted(records);
    }
    ExpectUnion(directories);
    // Stops at the first round that differs, rather than reporting the later ones too.
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace tollix
