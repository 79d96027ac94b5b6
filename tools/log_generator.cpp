// The synthetic log generator: a seeded generator of its own (the standard distributions differ
// between libraries), invented forum names, and connections spread over a year.
#include "tools/log_generator.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <tuple>

namespace tollix::tools {

const std::array<const char*, 13> kLogFileNames{"",            "AUTOSIG.JAN", "AUTOSIG.FEB", "AUTOSIG.MAR",
                                                "AUTOSIG.APR", "AUTOSIG.MAY", "AUTOSIG.JUN", "AUTOSIG.JUL",
                                                "AUTOSIG.AUG", "AUTOSIG.SEP", "AUTOSIG.OCT", "AUTOSIG.NOV",
                                                "AUTOSIG.DEC"};

namespace {

// SplitMix64: tiny, fast, and the same sequence everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. bound-1; the slight bias of the modulo does not matter for test data.
  int Below(int bound) { return bound <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(bound)); }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[static_cast<size_t>(Below(static_cast<int>(i)))]);
  }

 private:
  uint64_t state_;
};

// Forums that a service typically does not charge for; the sample logs always carry them so that
// the free-forum setting has something to work on.
constexpr const char* kFreeCandidates[] = {"PRACTICE", "FEEDBACK", "HELPDESK"};

constexpr const char* kForumWords[] = {
    "ASTRONET", "BIRDWTCH", "BOATYARD", "BREWHALL", "CAD*CAM",  "CAMPFIRE", "CHESSCLB", "CLASSICS", "CODEPIT",
    "COOKBOOK", "CROSSWRD", "DISKDOC",  "DRAWING",  "EDUCATOR", "ELECTRON", "FAMTREE",  "FILMBUFF", "FINANCE",
    "FISHLINE", "FLIGHTDK", "FONTSHOP", "GAMERS",   "GARDENER", "GRAPHIX",  "HAMRADIO", "HEALTHY",  "HISTORIA",
    "HOMEOFC",  "JAZZCLUB", "KIDSNET",  "LAWDESK",  "LITERARY", "MATHLAB",  "MEDICUS",  "MIDIMUSC", "ModemHub",
    "MOTORWAY", "NATURE",   "NETWORKS", "NEWSROOM", "NUMISMAT", "OUTDOORS", "PARENTS",  "PETCARE",  "PhotoLab",
    "POETRY",   "PUZZLERS", "QuiltBee", "RAILFANS", "RECIPES",  "RETIREES", "ROBOTICS", "SAILING",  "SciFi",
    "SHAREWRE", "SKYWATCH", "SOFTDEV",  "SPORTS",   "STAMPS",   "STOCKS",   "TAXHELP",  "TECHWRIT", "TRAVELER",
    "TRUCKERS", "UTILITY",  "VIDEOART", "WEATHER",  "WINEBAR",  "WOODSHOP", "WRITERS",  "ZOOLOGY",  "Dev*Tool",
};

// Beyond the word list, names are made of a stem and an ending.
constexpr const char* kStems[] = {"ALPHA", "BETA", "DELTA", "OMEGA", "NOVA", "TERRA", "AQUA", "PYRO", "VOLT", "ZEN",
                                  "MICRO", "MEGA",  "CYBER", "RETRO", "SOLAR", "POLAR", "METRO", "RURAL", "URBAN",
                                  "OPTI"};
constexpr const char* kEndings[] = {"NET", "HUB", "SIG", "LAB", "DEN", "PIT", "FO", "CLUB", "TALK", "WORK",
                                    "ZONE", "BASE", "DESK", "CAFE", "FEST", "LINE", "GRID", "SHOP", "ROOM", "WAY"};

constexpr const char* kActivities[] = {"READ", "POST", "DNLD", "UPLD", "CONF", "MAIL", "SCAN"};

struct BaudWeight {
  int baud;
  int weight;
};
constexpr BaudWeight kBauds[] = {{300, 2}, {1200, 8}, {2400, 40}, {9600, 25}, {14400, 15}, {19200, 5}, {38400, 5}};

// The forum name as the program will hold it: upper case, "*" as a blank, at most 8 characters.
std::string Normalised(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '*') c = ' ';
  }
  if (name.size() > 8) name.resize(8);
  return name;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month];
}

struct Connection {
  int month;
  int day;
  int second;  // of the day
  int baud;
  int tenths;
  int forum;
  int activity;
};

int PickBaud(Random& random) {
  int total = 0;
  for (const BaudWeight& b : kBauds) total += b.weight;
  int pick = random.Below(total);
  for (const BaudWeight& b : kBauds) {
    if (pick < b.weight) return b.baud;
    pick -= b.weight;
  }
  return 2400;
}

// Mostly short sessions, some long ones, now and then an evening-long one.
int PickTenths(Random& random) {
  int tenths = 1 + random.Below(150);
  if (random.Below(4) == 0) tenths += random.Below(450);
  if (random.Below(20) == 0) tenths += random.Below(1200);
  return tenths;
}

// Connections cluster in the evening.
int PickSecond(Random& random) {
  const int hour = random.Below(3) == 0 ? random.Below(24) : 17 + random.Below(7);
  return hour * 3600 + random.Below(3600);
}

// A few forums take most of the time: the square of a uniform number favours the front of the list.
int PickForum(Random& random, int forums) {
  constexpr uint64_t kScale = 1u << 20;
  const uint64_t u = static_cast<uint64_t>(random.Below(static_cast<int>(kScale)));
  return static_cast<int>(static_cast<uint64_t>(forums) * u * u / (kScale * kScale));
}

std::string DateText(int year, int month, int day) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year % 10000);
  return text;
}

// Nine characters: a mark, then HH:MM:SS. The program drops a field's leading blanks, so a blank
// in front would shift the time out of place.
std::string TimeText(int second) {
  char text[48];
  std::snprintf(text, sizeof text, "T%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
  return text;
}

std::string MinutesText(int tenths) { return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10); }

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The kinds of odd line, mildest first: the first six add no forum and no record beyond their
// own (a blank forum name comes only from the short line).
std::string OddLine(int kind, const Connection& c, int year, const std::string& forum) {
  const std::string date = DateText(year, c.month, c.day);
  const std::string time = TimeText(c.second);
  const std::string baud = std::to_string(c.baud);
  const std::string minutes = MinutesText(c.tenths);
  switch (kind % 8) {
    case 0:  // an empty line: no record
      return "";
    case 1:  // blanks only: no record
      return "    ";
    case 2:  // padded fields and a lower-case name: the same record as the plain line
      return "  " + date + ",  " + baud + ", " + time + ",  " + kActivities[c.activity] + ",  " + minutes + ",  " +
             LowerCase(forum);
    case 3:  // a seventh field, read and dropped
      return date + "," + baud + "," + time + "," + kActivities[c.activity] + "," + minutes + "," + forum +
             ",EXTRA";
    case 4:  // negative minutes: priced as nothing
      return date + "," + baud + "," + time + "," + kActivities[c.activity] + ",-" + minutes + "," + forum;
    case 5:  // numbers the navigator did not write: a baud with a suffix, minutes with a colon
      return date + "," + baud + "K," + time + "," + kActivities[c.activity] + "," + std::to_string(c.tenths / 10) +
             ":30," + forum;
    case 6:  // a short line: the missing fields are empty, so a blank forum name
      return date + "," + baud + "," + time;
    default:  // a line too long for the reader's buffer: no record
      return date + "," + baud + "," + time + "," + std::string(4100, 'X') + "," + minutes + "," + forum;
  }
}

// The CR LF lines of the text in a random order.
void ShuffleLines(std::string& text, Random& random) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find("\r\n", start), text.size() - 2);
    lines.push_back(text.substr(start, end + 2 - start));
    start = end + 2;
  }
  random.Shuffle(lines);
  text.clear();
  for (const std::string& line : lines) text += line;
}

}  // namespace

std::vector<std::string> ForumNames(const LogOptions& options) {
  const int wanted = std::clamp(options.forums, 0, kMaxForums);
  Random random(options.seed ^ 0x5EEDF0A0ull);
  std::vector<std::string> names;
  std::set<std::string> taken;
  auto add = [&](const std::string& name) {
    if (static_cast<int>(names.size()) < wanted && taken.insert(Normalised(name)).second) names.push_back(name);
  };
  if (wanted >= 8) {
    for (const char* name : kFreeCandidates) add(name);
  }
  std::vector<std::string> words(std::begin(kForumWords), std::end(kForumWords));
  random.Shuffle(words);
  for (const std::string& word : words) add(word);
  std::vector<std::string> composed;
  for (const char* stem : kStems) {
    for (const char* ending : kEndings) {
      std::string name = std::string(stem) + ending;
      if (name.size() <= 8) composed.push_back(name);
    }
  }
  random.Shuffle(composed);
  for (const std::string& name : composed) add(name);
  // Popularity follows the position in the list, so the list must not be in alphabetical order.
  random.Shuffle(names);
  return names;
}

std::array<std::string, 13> GenerateLogTexts(const LogOptions& options) {
  std::array<std::string, 13> texts;
  const std::vector<std::string> forums = ForumNames(options);
  const int records = std::max(options.records, 0);
  if (forums.empty() || records == 0) return texts;
  Random random(options.seed);

  std::vector<Connection> connections;
  connections.reserve(static_cast<size_t>(records));
  const int daysInYear = IsLeapYear(options.year) ? 366 : 365;
  for (int i = 0; i < records; ++i) {
    Connection c{};
    int dayOfYear = random.Below(daysInYear);
    c.month = 1;
    while (dayOfYear >= DaysInMonth(options.year, c.month)) dayOfYear -= DaysInMonth(options.year, c.month++);
    c.day = dayOfYear + 1;
    c.second = PickSecond(random);
    c.baud = PickBaud(random);
    c.tenths = PickTenths(random);
    // Every forum appears at least once when there are records enough.
    c.forum = i < static_cast<int>(forums.size()) ? i : PickForum(random, static_cast<int>(forums.size()));
    c.activity = random.Below(static_cast<int>(std::size(kActivities)));
    connections.push_back(c);
  }
  std::sort(connections.begin(), connections.end(), [](const Connection& a, const Connection& b) {
    return std::tie(a.month, a.day, a.second) < std::tie(b.month, b.day, b.second);
  });

  // Odd lines go after randomly chosen connections.
  std::vector<int> oddAfter(static_cast<size_t>(std::max(options.malformed, 0)));
  for (int& at : oddAfter) at = random.Below(records);
  std::sort(oddAfter.begin(), oddAfter.end());

  size_t nextOdd = 0;
  int oddKind = 0;
  for (int i = 0; i < records; ++i) {
    const Connection& c = connections[static_cast<size_t>(i)];
    std::string& text = texts[static_cast<size_t>(c.month)];
    const std::string& forum = forums[static_cast<size_t>(c.forum)];
    text += DateText(options.year, c.month, c.day);
    text += ',';
    text += std::to_string(c.baud);
    text += ',';
    text += TimeText(c.second);
    text += ',';
    text += kActivities[c.activity];
    text += ',';
    text += MinutesText(c.tenths);
    text += ',';
    text += forum;
    text += "\r\n";
    while (nextOdd < oddAfter.size() && oddAfter[nextOdd] == i) {
      text += OddLine(oddKind++, c, options.year, forum);
      text += "\r\n";
      ++nextOdd;
    }
  }
  if (options.shuffled) {
    // A generator of its own, so that the lines are the same ones as in time order.
    Random shuffler(options.seed ^ 0x5A0FF1EDull);
    for (std::string& text : texts) ShuffleLines(text, shuffler);
  }
  return texts;
}

bool WriteLogs(const LogOptions& options, const std::filesystem::path& directory, std::string& error) {
  const std::array<std::string, 13> texts = GenerateLogTexts(options);
  for (int month = 1; month <= 12; ++month) {
    const std::filesystem::path path = directory / kLogFileNames[static_cast<size_t>(month)];
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string& text = texts[static_cast<size_t>(month)];
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

}  // namespace tollix::tools
