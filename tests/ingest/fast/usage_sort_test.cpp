// The sort and the comparison sort held against a straight stable sort of the records by their
// 22-byte key, on stores made to meet the edges of each way the sort takes.
#include "ingest/fast/usage_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ingest/fast/moment_values.h"
#include "ingest/ingest_fixtures.h"
#include "platform/processor.h"

namespace tollix {
namespace {

using Records = std::vector<UsageRecord>;

// What every way must give: by key, records of equal keys in the order they came.
Records StraightSort(Records records) {
  std::stable_sort(records.begin(), records.end(), [](const UsageRecord& a, const UsageRecord& b) {
    return std::memcmp(&a, &b, kSortKeyLength) < 0;
  });
  return records;
}

bool SameBytes(const Records& a, const Records& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(UsageRecord)) == 0);
}

// The first record that differs, to read in a failure.
std::string FirstDifference(const Records& got, const Records& want) {
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    if (std::memcmp(&got[i], &want[i], sizeof(UsageRecord)) != 0) {
      return "record " + std::to_string(i) + ": " + std::string(got[i].forumName.data(), kSortKeyLength) + " #" +
             std::to_string(got[i].minutes.Get()) + ", wanted " + std::string(want[i].forumName.data(), kSortKeyLength) +
             " #" + std::to_string(want[i].minutes.Get());
    }
  }
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
}

std::string Digits(uint32_t value, int width) {
  std::string text(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i, value /= 10) text[static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
  return text;
}

std::string Name(uint32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "F%06u", number);
  return text;
}

// A store of `count` records, each numbered in its minutes (so that ties can be told apart),
// with the forum, date and time that `make` gives record i.
Records MakeStore(size_t count, const std::function<void(size_t, std::string&, std::string&, std::string&)>& make) {
  Records records;
  for (size_t i = 0; i < count; ++i) {
    std::string forum, date, time;
    make(i, forum, date, time);
    records.push_back(testkit::Record(forum, date, time, 2400, static_cast<int16_t>(i)));
  }
  return records;
}

struct SortCase {
  const char* what;
  Records records;
};

std::vector<SortCase> SortCases() {
  std::mt19937 random(19940315);
  const auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  // A date of the year 1994 and a time of day, in the navigator's digits.
  const auto date = [&](uint32_t month, uint32_t day) { return "1994" + Digits(month, 2) + Digits(day, 2); };
  const auto anyTime = [&] { return Digits(below(24), 2) + Digits(below(60), 2) + Digits(below(60), 2); };
  std::vector<SortCase> cases;
  const auto add = [&](const char* what, Records records) { cases.push_back({what, std::move(records)}); };

  add("no records", {});
  add("one record", MakeStore(1, [&](size_t, auto& f, auto& d, auto& t) { f = "A"; d = date(3, 1); t = anyTime(); }));
  add("two records out of order",
      MakeStore(2, [&](size_t i, auto& f, auto& d, auto& t) { f = i == 0 ? "B" : "A"; d = date(3, 1); t = "120000"; }));
  add("a year in time order, 150 forums", MakeStore(5000, [&](size_t i, auto& f, auto& d, auto& t) {
        f = Name(below(150));
        d = date(static_cast<uint32_t>(1 + i * 12 / 5000), static_cast<uint32_t>(1 + i % 28));
        t = Digits(static_cast<uint32_t>(i % 24), 2) + "0000";
      }));
  Records shuffled = MakeStore(6000, [&](size_t i, auto& f, auto& d, auto& t) {
    f = Name(below(40));
    d = date(static_cast<uint32_t>(1 + i / 500), 1 + below(28));
    t = anyTime();
  });
  add("months in order, each month's lines shuffled", shuffled);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  add("the whole year shuffled", shuffled);
  // A shuffled month is put in order by the values of its days, hours, minutes and seconds in
  // bit fields, which holds only while days and hours are below 32 and minutes and seconds below
  // 64: digits past those, in every place, and days and times past the clock on both sides of
  // those bounds.
  add("months in order, shuffled, days and times of any two digits", MakeStore(6000, [&](size_t i, auto& f, auto& d, auto& t) {
        f = Name(below(40));
        d = "1994" + Digits(static_cast<uint32_t>(1 + i / 500), 2) + Digits(below(100), 2);
        t = Digits(below(100), 2) + Digits(below(100), 2) + Digits(below(100), 2);
      }));
  for (const char* late : {"240000", "236000", "235960", "316363", "320000", "236400", "235964", "995959"}) {
    add("months in order, shuffled, one time past the clock", MakeStore(3000, [&, late](size_t i, auto& f, auto& d, auto& t) {
          f = Name(below(30));
          d = date(static_cast<uint32_t>(1 + i / 1000), 1 + below(28));
          t = i == 1500 ? late : anyTime();
        }));
  }
  for (const char* day : {"31", "32", "40", "99"}) {
    add("months in order, shuffled, one day past the month's last", MakeStore(3000, [&, day](size_t i, auto& f, auto& d, auto& t) {
          f = Name(below(30));
          d = i == 1500 ? std::string("199402") + day : date(static_cast<uint32_t>(1 + i / 1000), 1 + below(28));
          t = anyTime();
        }));
  }
  // Records that share a forum and a day, a few or many, with times that tie.
  for (const uint32_t forums : {2u, 12u}) {
    add("months in order, shuffled, records sharing a forum and a day", MakeStore(4000, [&, forums](size_t i, auto& f, auto& d, auto& t) {
          f = Name(below(forums));
          d = date(static_cast<uint32_t>(1 + i / 1000), below(2) ? 31 : below(3));
          t = Digits(below(2) * 23, 2) + Digits(below(3) * 29, 2) + Digits(below(2) * 59, 2);
        }));
  }
  add("months in reverse order", MakeStore(3000, [&](size_t i, auto& f, auto& d, auto& t) {
        f = Name(below(20));
        d = date(static_cast<uint32_t>(12 - i / 250), 1 + below(28));
        t = anyTime();
      }));
  add("all one forum", MakeStore(4000, [&](size_t, auto& f, auto& d, auto& t) { f = "SAME"; d = date(1 + below(12), 1 + below(28)); t = anyTime(); }));
  add("all forums distinct", MakeStore(4000, [&](size_t i, auto& f, auto& d, auto& t) {
        f = Name(static_cast<uint32_t>((i * 7919) % 4000));
        d = date(1 + below(12), 1 + below(28));
        t = anyTime();
      }));
  add("ties: few keys, many records each", MakeStore(5000, [&](size_t, auto& f, auto& d, auto& t) {
        f = below(2) ? "X" : "Y";
        d = date(1 + below(2), 1);
        t = below(2) ? "000000" : "235959";
      }));
  add("one month's run longer than the insertion sort takes", MakeStore(40, [&](size_t i, auto& f, auto& d, auto& t) {
        f = "M";
        d = date(5, static_cast<uint32_t>(28 - i % 28));
        t = "000000";
      }));
  add("forum names with blanks, high bytes and NULs", MakeStore(3000, [&](size_t, auto& f, auto& d, auto& t) {
        const char bytes[] = {' ', '\0', 'A', 'a', '\x7F', '\x80', '\xFF', '0'};
        f.assign(8, ' ');
        for (char& c : f) c = bytes[below(sizeof bytes)];
        d = date(1 + below(12), 1 + below(28));
        t = anyTime();
      }));
  add("one record a second before all the others", MakeStore(100, [&](size_t i, auto& f, auto& d, auto& t) {
        f = "Z";
        d = date(2, 2);
        t = i == 50 ? "000000" : "000001";
      }));
  add("a short month run out of order", MakeStore(10, [&](size_t i, auto& f, auto& d, auto& t) {
        f = below(2) ? "P" : "Q";
        d = date(7, static_cast<uint32_t>(20 - i));
        t = anyTime();
      }));
  add("the widest digits: dates from 00000000 to 99999999, times to 999999", MakeStore(3000, [&](size_t i, auto& f, auto& d, auto& t) {
        f = Name(static_cast<uint32_t>(i % 33));
        d = i == 0 ? "99999999" : i == 1 ? "00000000" : Digits(below(100000000), 8);
        t = i == 0 ? "999999" : i == 1 ? "000000" : Digits(below(1000000), 6);
      }));
  add("32,767 forums over ten thousand years",
      MakeStore(32767, [&](size_t i, auto& f, auto& d, auto& t) {
        f = Name(static_cast<uint32_t>(i));
        d = Digits(below(100000000), 8);
        t = Digits(below(1000000), 6);
      }));
  add("a blank date", MakeStore(2000, [&](size_t i, auto& f, auto& d, auto& t) {
        f = Name(below(10));
        d = i == 1234 ? "" : date(1 + below(12), 1 + below(28));
        t = anyTime();
      }));
  add("a time with a letter", MakeStore(2000, [&](size_t i, auto& f, auto& d, auto& t) {
        f = Name(below(10));
        d = date(1 + below(12), 1 + below(28));
        t = i == 7 ? "12:000" : anyTime();
      }));
  add("digits and the bytes next to them", MakeStore(3000, [&](size_t, auto& f, auto& d, auto& t) {
        const char bytes[] = {'/', '0', '5', '9', ':'};
        f = Name(below(5));
        d.assign(8, '0');
        t.assign(6, '0');
        for (char& c : d) c = bytes[below(sizeof bytes)];
        for (char& c : t) c = bytes[below(sizeof bytes)];
      }));
  return cases;
}

TEST(SortUsage, EveryWayGivesTheStraightSortsOrder) {
  for (const SortCase& c : SortCases()) {
    SCOPED_TRACE(c.what);
    const Records want = StraightSort(c.records);

    Records sorted = c.records;
    SortRecords(sorted.data(), sorted.size());
    EXPECT_TRUE(SameBytes(sorted, want)) << FirstDifference(sorted, want);

    Records compared = c.records;
    SortByComparison(compared.data(), compared.size());
    EXPECT_TRUE(SameBytes(compared, want)) << FirstDifference(compared, want);

    UsageStore store;
    testkit::FillStore(store, c.records);
    SortUsage(store);
    const Records stored(store.records.begin() + 1, store.records.end());
    EXPECT_TRUE(SameBytes(stored, want)) << FirstDifference(stored, want);
  }
}


#if defined(TOLLIX_X86)
// A month's values two records a vector are those made a record at a time: values, counts and
// answer, for days and times in and past their bounds and bytes that are not digits, in runs of
// odd and even lengths.
TEST(SortUsage, MonthValuesTwoAtATimeAreThoseMadeOneAtATime) {
  using namespace moment_values;
  std::mt19937 random(19940401);
  const auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  const char others[] = {'/', ':', ' ', '\0', 'A', '\xFF', '\x80', '\xFA'};
  size_t ordered = 0;
  for (int round = 0; round < 400; ++round) {
    const size_t count = 1 + below(70);
    // Runs in bounds; runs with one day, hour, minute or second at its bound or one below (32 for
    // days and hours, 64 for minutes and seconds); runs with other bytes.
    const int kind = round % 3;
    const size_t odd = below(static_cast<uint32_t>(count));
    const uint32_t field = below(4), bound = field < 2 ? 32 : 64, oddValue = bound - below(2);
    Records run;
    for (size_t k = 0; k < count; ++k) {
      uint32_t values[4] = {below(31), below(24), below(60), below(60)};  // day, hour, minute, second
      if (kind == 1 && k == odd) values[field] = oddValue;
      std::string date = "199403" + Digits(values[0], 2);
      std::string time = Digits(values[1], 2) + Digits(values[2], 2) + Digits(values[3], 2);
      if (kind == 2 && below(16) == 0) (below(2) ? time : date)[below(6)] = others[below(sizeof others)];
      run.push_back(testkit::Record("F", date, time, 2400, 0));
    }
    std::vector<uint32_t> plainValues(count), vectorValues(count);
    std::vector<uint32_t> plainLow(kLowValues), plainHigh(kHighValues), vectorLow(kLowValues), vectorHigh(kHighValues);
    const bool plain = MonthValuesInWords(run.data(), count, plainValues.data(), plainLow.data(), plainHigh.data());
    const bool vector = MonthValuesSse2(run.data(), count, vectorValues.data(), vectorLow.data(), vectorHigh.data());
    ASSERT_EQ(vector, plain) << "round " << round;
    ordered += plain;
    EXPECT_EQ(vectorValues, plainValues) << "round " << round;
    EXPECT_EQ(vectorLow, plainLow) << "round " << round;
    EXPECT_EQ(vectorHigh, plainHigh) << "round " << round;
  }
  EXPECT_GT(ordered, 160u);
  EXPECT_LT(ordered, 320u);
}
#endif

}  // namespace
}  // namespace tollix
