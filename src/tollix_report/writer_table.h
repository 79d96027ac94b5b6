// The formats that write one kind of result, as a table: each format's name as -f names it and
// its writer, found by the name in any case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/names.h"

namespace tollix {

template <typename Writer>
struct NamedWriter {
  std::string_view name;
  Writer write;
};

// The writer of the format of that name, in any case; nullptr when the table has none.
template <typename Writer, size_t N>
Writer WriterNamed(const NamedWriter<Writer> (&table)[N], std::string_view name) {
  for (const NamedWriter<Writer>& entry : table) {
    if (SameNameIgnoringCase(entry.name, name)) return entry.write;
  }
  return nullptr;
}

// The names as a message lists them: "text, csv or json".
template <typename Writer, size_t N>
std::string WriterNames(const NamedWriter<Writer> (&table)[N]) {
  std::string list;
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) list += i + 1 == N ? " or " : ", ";
    list += table[i].name;
  }
  return list;
}

}  // namespace tollix
