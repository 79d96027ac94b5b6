// Reading the plans file with toml++, header-only, so that the programs stay one file each, and
// given the text made ASCII (toml_ascii.h); of all the faults found, the message names the one
// that comes first in the file.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "tollix_report/plans_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

#include "base/utf8.h"
#include "platform/files.h"
#include "platform/io.h"
#include "tollix_report/option_values.h"
#include "tollix_report/report_values.h"
#include "tollix_report/toml_ascii.h"

namespace tollix {

namespace {

// Where a fault is: line and column from 1.
struct Place {
  uint32_t line = 0;
  uint32_t column = 0;
  friend auto operator<=>(const Place&, const Place&) = default;
};
Place PlaceOf(const toml::source_position& at) { return {at.line, at.column}; }
Place PlaceOf(const toml::node& node) { return PlaceOf(node.source().begin); }
Place PlaceOf(const toml::key& key) { return PlaceOf(key.source().begin); }

// The fault that comes first in the file, of all those noted at their places in the ASCII text
// that toml++ read; the message gives the file's place.
class Faults {
 public:
  explicit Faults(const AsciiToml& ascii) : ascii_(ascii) {}
  void Note(Place at, std::string text) {
    if (any_ && !(at < first_)) return;
    any_ = true;
    first_ = at;
    text_ = std::move(text);
  }
  bool Any() const { return any_; }
  std::string Message(std::string_view fileName) const {
    const uint32_t column = ascii_.FileColumn(first_.line, first_.column);
    return std::string(fileName) + ":" + std::to_string(first_.line) + ":" + std::to_string(column) + ": " + text_;
  }

 private:
  const AsciiToml& ascii_;
  bool any_ = false;
  Place first_;
  std::string text_;
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A number's decimal digits as written, whatever its TOML type: the integer's digits, or the
// shortest decimal that reads back as the float. `point` digits come before the decimal point.
struct Decimal {
  std::string digits;
  size_t point = 0;
};

// A number from 0 to highest, integer or float; nothing for any other value.
std::optional<Decimal> DecimalOf(const toml::node& node, int64_t highest) {
  char text[64];
  if (const auto* integer = node.as_integer()) {
    const int64_t value = integer->get();
    if (value < 0 || value > highest) return std::nullopt;
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return Decimal{std::string(text, end), static_cast<size_t>(end - text)};
  }
  const auto* floating = node.as_floating_point();
  if (floating == nullptr) return std::nullopt;
  const double value = floating->get();
  if (!std::isfinite(value) || value < 0 || value > static_cast<double>(highest)) return std::nullopt;
  if (value == 0) return Decimal{"0", 1};  // -0.0 too
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (written.ec != std::errc()) return std::nullopt;
  const std::string_view fixed(text, static_cast<size_t>(written.ptr - text));
  const size_t point = fixed.find('.');
  if (point == std::string_view::npos) return Decimal{std::string(fixed), fixed.size()};
  return Decimal{std::string(fixed.substr(0, point)) + std::string(fixed.substr(point + 1)), point};
}

// The decimal times multiplier, in units of 10^-shift, rounded half up; exact when nothing was
// rounded off.
struct Scaled {
  int64_t value = 0;
  bool exact = true;
};
Scaled ScaledDecimal(Decimal decimal, int multiplier, size_t shift) {
  if (multiplier != 1) {
    int carry = 0;
    for (size_t i = decimal.digits.size(); i-- > 0;) {
      const int product = (decimal.digits[i] - '0') * multiplier + carry;
      decimal.digits[i] = static_cast<char>('0' + product % 10);
      carry = product / 10;
    }
    for (; carry > 0; carry /= 10, ++decimal.point) decimal.digits.insert(0, 1, static_cast<char>('0' + carry % 10));
  }
  const size_t whole = decimal.point + shift;
  if (decimal.digits.size() < whole) decimal.digits.append(whole - decimal.digits.size(), '0');
  Scaled scaled;
  for (size_t i = 0; i < whole; ++i) scaled.value = scaled.value * 10 + (decimal.digits[i] - '0');
  const std::string_view rest = std::string_view(decimal.digits).substr(whole);
  if (!rest.empty() && rest[0] >= '5') ++scaled.value;
  scaled.exact = rest.find_first_not_of('0') == std::string_view::npos;
  return scaled;
}

// A number of whole units from 0 to highest, scaled: dollars to cents (multiplier 1, shift 2),
// hours to tenths of a minute (600 = 6 and shift 2).
std::optional<Scaled> ScaledNumber(const toml::node& node, int64_t highest, int multiplier, size_t shift) {
  const std::optional<Decimal> decimal = DecimalOf(node, highest);
  if (!decimal) return std::nullopt;
  return ScaledDecimal(*decimal, multiplier, shift);
}

// A value's reader: true when it took the value, false when the value is wrong (its type or its
// range); the message then says what the key takes.
template <typename Target>
struct Field {
  std::string_view key;
  std::string_view expected;  // "KEY must be EXPECTED"
  bool (*read)(const toml::node& value, Target& target);
};

// A number from 0 to Highest whole units into the member, scaled as ScaledNumber scales it.
template <typename Target, int64_t Target::*Member, int64_t Highest, int Multiplier, size_t Shift>
bool ReadScaled(const toml::node& value, Target& target) {
  const std::optional<Scaled> scaled = ScaledNumber(value, Highest, Multiplier, Shift);
  if (scaled) target.*Member = scaled->value;
  return scaled.has_value();
}

bool ReadName(const toml::node& value, Plan& plan) {
  const auto* text = value.as_string();
  if (text == nullptr) return false;
  const std::string_view name = text->get();
  bool shown = false;  // a character other than a blank
  for (size_t at = 0; at < name.size();) {
    const Utf8Character character = DecodeUtf8(name.substr(at));
    if (character.status != Utf8Character::Status::Whole) return false;
    const char32_t c = character.character;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    shown = shown || c != ' ';
    at += character.length;
  }
  if (!shown) return false;
  plan.name = name;
  return true;
}

bool ReadCycleDay(const toml::node& value, Plan& plan) {
  const auto* day = value.as_integer();
  if (day == nullptr || day->get() < 1 || day->get() > 28) return false;
  plan.cycleDay = static_cast<int>(day->get());
  return true;
}

// Each name as the records hold forum names: in the PC character set, a to z upper-cased.
bool ReadFreeForums(const toml::node& value, Plan& plan) {
  const auto* names = value.as_array();
  if (names == nullptr) return false;
  std::vector<Name8> free;
  for (const toml::node& entry : *names) {
    const auto* text = entry.as_string();
    std::optional<Name8> name = text != nullptr ? ReadForumOption(text->get()) : std::nullopt;
    if (!name) return false;  // upper-cased as the logs' names are
    free.push_back(*name);
  }
  plan.freeForums = std::move(free);
  return true;
}

bool ReadIncrement(const toml::node& value, Plan& plan) {
  const std::optional<Scaled> tenths = ScaledNumber(value, 1440, 1, 1);
  if (!tenths || !tenths->exact || tenths->value < 1) return false;
  plan.incrementTenths = tenths->value;
  return true;
}

bool ReadBaud(const toml::node& value, PlanRate& rate) {
  if (const auto* text = value.as_string()) {
    rate.other = text->get() == "other";
    return rate.other;
  }
  const auto* baud = value.as_integer();
  if (baud == nullptr || baud->get() < 0 || baud->get() > 65535) return false;
  rate.other = false;
  rate.baud = static_cast<int16_t>(static_cast<uint16_t>(baud->get()));
  return true;
}

bool ReadFrom(const toml::node& value, PlanRate& rate) {
  const auto* date = value.as_date();
  if (date == nullptr) return false;
  const toml::date day = date->get();
  rate.from = CivilDate{day.year, day.month, day.day};
  return true;
}

constexpr Field<Plan> kPlanFields[] = {
    {"name", "a text of printable characters, not only blanks", ReadName},
    {"monthly_fee", "dollars from 0 to 100000", ReadScaled<Plan, &Plan::feeCents, 100'000, 1, 2>},
    {"included_hours", "hours from 0 to 10000", ReadScaled<Plan, &Plan::includedTenths, 10'000, 6, 2>},  // x 600
    {"cycle_day", "a whole number from 1 to 28", ReadCycleDay},
    {"free_forums", "a list of forum names of 1 to 8 characters of the PC character set", ReadFreeForums},
    {"increment_minutes", "minutes from 0.1 to 1440, a multiple of 0.1", ReadIncrement},
    {"minimum_minutes", "minutes from 0 to 1440", ReadScaled<Plan, &Plan::minimumTenths, 1440, 1, 1>},
};
constexpr std::string_view kRatesKey = "rates";
constexpr std::string_view kRatesExpected = "a list of tables ([[plan.rates]])";

constexpr Field<PlanRate> kRateFields[] = {
    {"baud", "a whole number from 0 to 65535 or \"other\"", ReadBaud},
    {"dollars_an_hour", "dollars from 0 to 10000", ReadScaled<PlanRate, &PlanRate::thousandths, 10'000, 1, 3>},
    {"from", "a date, such as 1994-03-01", ReadFrom},
};

// Reads every key of the table that the fields know into the target, and notes each other key
// and each wrong value (then false); `seen` gets the keys read. Keys the caller reads itself are
// left to it.
template <typename Target, size_t N>
bool ReadFields(const toml::table& table, const Field<Target> (&fields)[N], std::string_view what,
                std::initializer_list<std::string_view> callers, Target& target, Faults& faults,
                std::vector<std::string_view>& seen) {
  bool whole = true;
  for (auto&& [key, value] : table) {
    const std::string_view name = key.str();
    if (std::find(callers.begin(), callers.end(), name) != callers.end()) continue;
    const auto field = std::find_if(std::begin(fields), std::end(fields), [&](const auto& f) { return f.key == name; });
    if (field == std::end(fields)) {
      faults.Note(PlaceOf(key), "unknown key " + Quoted(name) + " in " + std::string(what));
      whole = false;
      continue;
    }
    seen.push_back(field->key);
    if (!field->read(value, target)) {
      faults.Note(PlaceOf(value), std::string(field->key) + " must be " + std::string(field->expected));
      whole = false;
    }
  }
  return whole;
}

bool Has(const std::vector<std::string_view>& seen, std::string_view key) {
  return std::find(seen.begin(), seen.end(), key) != seen.end();
}

std::string RateText(const PlanRate& rate) {
  std::string text = rate.other ? std::string("an \"other\" rate") : "a rate of baud " + BaudText(rate.baud);
  return text + (rate.from ? " from " + IsoDayText(*rate.from) : std::string(" without from"));
}

// The plan's rates: each table's keys, a baud and dollars an hour in every one, and no two of one
// baud from one day. False when any of that is wrong.
bool ReadRates(const toml::node& value, Plan& plan, Faults& faults) {
  const auto* list = value.as_array();
  if (list == nullptr) {
    faults.Note(PlaceOf(value), std::string(kRatesKey) + " must be " + std::string(kRatesExpected));
    return false;
  }
  bool whole = true;
  const auto fault = [&](Place at, std::string text) {
    faults.Note(at, std::move(text));
    whole = false;
  };
  // Each baud's (or "other"'s) starts so far, with the line of the rate: no two alike.
  std::map<std::tuple<bool, int16_t, std::optional<CivilDate>>, uint32_t> starts;
  for (const toml::node& entry : *list) {
    const auto* table = entry.as_table();
    if (table == nullptr) {
      fault(PlaceOf(entry), std::string(kRatesKey) + " must be " + std::string(kRatesExpected));
      continue;
    }
    PlanRate rate;
    std::vector<std::string_view> seen;
    if (!ReadFields(*table, kRateFields, "a rate", {}, rate, faults, seen)) whole = false;
    if (!Has(seen, "baud")) fault(PlaceOf(entry), "a rate needs a baud (a number, or \"other\")");
    if (!Has(seen, "dollars_an_hour")) fault(PlaceOf(entry), "a rate needs dollars_an_hour");
    const auto [earlier, first] = starts.try_emplace({rate.other, rate.other ? int16_t{0} : rate.baud, rate.from},
                                                     PlaceOf(entry).line);
    if (!first) fault(PlaceOf(entry), RateText(rate) + " is already at line " + std::to_string(earlier->second));
    plan.rates.push_back(rate);
  }
  return whole;
}

struct ReadPlan {
  Plan plan;
  Place namePlace;
};

// One [[plan]] table. A plan without a name, or whose rates are all right but hold no "other"
// rate without from, is noted at its table.
std::optional<ReadPlan> ReadPlanTable(const toml::node& node, Faults& faults) {
  const auto* table = node.as_table();
  if (table == nullptr) {
    faults.Note(PlaceOf(node), "plan must be [[plan]] tables");
    return std::nullopt;
  }
  ReadPlan read;
  std::vector<std::string_view> seen;
  ReadFields(*table, kPlanFields, "a plan", {kRatesKey}, read.plan, faults, seen);
  const toml::node* rates = table->get(kRatesKey);
  const bool ratesRead = rates == nullptr || ReadRates(*rates, read.plan, faults);
  if (const toml::node* name = table->get("name")) read.namePlace = PlaceOf(*name);
  if (!Has(seen, "name")) faults.Note(PlaceOf(node), "a plan needs a name");
  const bool other = std::any_of(read.plan.rates.begin(), read.plan.rates.end(),
                                 [](const PlanRate& rate) { return rate.other && !rate.from; });
  if (ratesRead && !other) faults.Note(PlaceOf(node), "a plan needs an \"other\" rate without from, the rate of every other baud");
  return read;
}

// The first line longer than the limit: its number, from 1, or 0 when there is none.
uint32_t FirstLongLine(std::string_view text) {
  uint32_t line = 1;
  for (size_t start = 0; start <= text.size(); ++line) {
    const size_t end = std::min(text.find('\n', start), text.size());
    if (end - start > kPlansLineLimit) return line;
    start = end + 1;
  }
  return 0;
}

// toml++'s own description of a syntax fault, starting in lower case as the program's messages do.
std::string SyntaxFault(std::string_view description) {
  std::string text(description);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

PlansReading Refused(std::string message) { return PlansReading{{}, std::move(message)}; }

}  // namespace

PlansReading ParsePlans(std::string_view text, std::string_view fileName) {
  const std::string name(fileName);
  if (text.size() > kPlansFileLimit) return Refused(name + ": larger than 1 MB: no plans file is this large");
  if (const uint32_t line = FirstLongLine(text); line != 0) {
    return Refused(name + ":" + std::to_string(line) + ":" + std::to_string(kPlansLineLimit + 1) +
                   ": a line longer than " + std::to_string(kPlansLineLimit) + " bytes");
  }
  const AsciiToml ascii = ToAsciiToml(text);
  if (ascii.faultLine != 0) {
    return Refused(name + ":" + std::to_string(ascii.faultLine) + ":" + std::to_string(ascii.faultColumn) + ": " +
                   ascii.fault);
  }
  toml::parse_result parsed = toml::parse(std::string_view(ascii.text));
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    Faults faults(ascii);
    faults.Note(PlaceOf(error.source().begin), SyntaxFault(error.description()));
    return Refused(faults.Message(fileName));
  }
  const toml::table& root = parsed.table();

  Faults faults(ascii);
  std::vector<ReadPlan> read;
  for (auto&& [key, value] : root) {
    if (key.str() != "plan") {
      faults.Note(PlaceOf(key), "unknown key " + Quoted(key.str()) + ": the file holds [[plan]] tables");
      continue;
    }
    const auto* list = value.as_array();
    if (list == nullptr) {
      faults.Note(PlaceOf(value), "plan must be [[plan]] tables");
      continue;
    }
    for (const toml::node& entry : *list) {
      if (std::optional<ReadPlan> plan = ReadPlanTable(entry, faults)) read.push_back(std::move(*plan));
    }
  }
  std::map<std::string_view, uint32_t> names;  // each name's first line
  for (const ReadPlan& plan : read) {
    const std::string& name = plan.plan.name;
    if (name.empty()) continue;  // noted as missing or wrong
    if (name == kSetupPlanName) faults.Note(plan.namePlace, "a plan cannot be named TOLLIX.CNF: that line is the setup's own");
    const auto [earlier, first] = names.try_emplace(name, plan.namePlace.line);
    if (!first) {
      faults.Note(plan.namePlace, "a plan named " + Quoted(name) + " is already at line " + std::to_string(earlier->second));
    }
  }
  if (!faults.Any() && read.empty()) faults.Note({1, 1}, "no [[plan]] table: the file holds no plan");
  if (faults.Any()) return Refused(faults.Message(fileName));

  PlansReading reading;
  for (ReadPlan& plan : read) reading.plans.push_back(std::move(plan.plan));
  return reading;
}

PlansReading ReadPlansFile(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return Refused(path + ": cannot be read: " + std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return Refused(path + ": cannot be read: " + std::strerror(EISDIR));
  if (!S_ISREG(info.st_mode)) return Refused(path + ": not an ordinary file");
  errno = 0;
  const int fd = OpenOrdinaryFile(path.c_str(), &info);
  if (fd < 0) return Refused(path + (errno != 0 ? ": cannot be read: " + std::string(std::strerror(errno)) : ": not an ordinary file"));
  // Room for the size the file had and one byte more, which tells that it has grown since (the
  // room is then doubled), or that it is too large; never more than the limit and that byte, so
  // that no more memory is made than the file needs.
  const size_t limit = kPlansFileLimit + 1;
  size_t room = std::min(static_cast<size_t>(std::max<off_t>(info.st_size, 0)), kPlansFileLimit) + 1;
  std::string bytes;
  size_t done = 0;
  for (;;) {
    bytes.resize(room);
    const IoResult read = ReadAll(fd, bytes.data() + done, room - done);
    done += read.done;
    if (read.error != 0) {
      ::close(fd);
      return Refused(path + ": cannot be read: " + std::strerror(read.error));
    }
    if (done < room || room == limit) break;
    room = std::min(2 * room, limit);
  }
  ::close(fd);
  bytes.resize(done);
  return ParsePlans(bytes, path);
}

}  // namespace tollix
