// JSON texts of the values tollix-report's outputs share.
#include "tollix_report/json_text.h"

#include <cstdio>

#include "base/escaped_text.h"
#include "tollix_report/report_values.h"

namespace tollix {

namespace {

// Thousandths of a dollar an hour as dollars: "12.800", "-1.000".
std::string RateText(int32_t thousandths) {
  // Widened before the sign is dropped, since negating the smallest int32_t would overflow in 32
  // bits.
  const int64_t value = thousandths;
  const uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
  std::string digits = std::to_string(magnitude);
  // At least four digits leave one before the point, as JSON needs: 50 becomes "0050", then
  // "0.050". The sign goes on last, so that the zeros never land in front of it.
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  digits.insert(digits.size() - 3, 1, '.');
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // the test for control bytes below; as unsigned they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string JsonDay(const CivilDate& date) { return "\"" + IsoDayText(date) + "\""; }

std::string JsonSetup(const SetupState& setup) {
  std::string json = "{\"baud1\": " + BaudText(setup.baud1) + ", \"rate1\": " + RateText(setup.rate1) +
                     ", \"baud2\": " + BaudText(setup.baud2) + ", \"rate2\": " + RateText(setup.rate2) +
                     ", \"free_forums\": [";
  bool first = true;
  for (const Name8& forum : setup.freeForums) {
    const std::string name = NameText(forum);
    if (name.empty()) continue;  // an entry of eight blanks sets no forum free
    if (!first) json += ", ";
    json += JsonString(name);
    // Cleared only once a name is written, so a blank entry at the front leaves no stray comma.
    first = false;
  }
  json += "]}";
  return json;
}

std::string JsonReportLine(const std::string& name, const ReportLine& line) {
  std::string json = "{\"name\": " + JsonString(name);
  // Paired by index with kLineFieldNames, so both must keep the same order. The texts go in
  // unquoted and must be valid JSON numbers.
  const std::array<std::string, 6> numbers = LineNumbers(line);
  for (size_t i = 0; i < numbers.size(); ++i) {
    json += ", \"";
    json += kLineFieldNames[i];
    json += "\": ";
    json += numbers[i];
  }
  json += '}';
  return json;
}

std::string JsonYears(std::span<const int> years) {
  std::string json = "[";
  for (size_t i = 0; i < years.size(); ++i) json += (i > 0 ? ", " : "") + std::to_string(years[i]);
  return json + "]";
}

std::string JsonSourcesMember(std::span<const ReportSource> sources) {
  if (sources.empty()) return {};
  // The leading comma means that a member must already stand before this one in the object.
  std::string json = ",\n  \"sources\": ";
  AppendJsonArray(json, sources, [](std::string& out, const ReportSource& source) {
    out += "{\"directory\": " + JsonString(TextAsTyped(source.directory)) +
           ", \"records\": " + std::to_string(source.records) +
           ", \"counted_once\": " + std::to_string(source.countedOnce) + ", \"setup\": " + JsonSetup(source.setup) + "}";
  });
  return json;
}

std::string JsonCompleteMembers(std::span<const std::string> incomplete) {
  // No causes means the logs were read whole. The object's closing brace is left to the caller.
  if (incomplete.empty()) return ",\n  \"complete\": true";
  std::string json = ",\n  \"complete\": false,\n  \"incomplete\": [";
  for (size_t i = 0; i < incomplete.size(); ++i) json += (i > 0 ? ", " : "") + JsonString(incomplete[i]);
  return json + "]";
}

}  // namespace tollix
