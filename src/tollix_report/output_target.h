// -o FILE: the format its name asks for, and the files of the logs' directory it may not replace.
#pragma once

#include <string>
#include <string_view>

#include "tollix_report/report_formats.h"
#include "tollix_report/report_load.h"

namespace tollix {

// The format that the file name's extension names, in any case: .txt text, .prn print, .csv,
// .json, .html (or .htm) and .svg; nullptr for any other name.
const ReportFormat* FormatOfFileName(std::string_view name);

// Whether the two paths, their links followed, name one file that exists.
bool SameFile(const char* a, const char* b);

// What writing to the file at path (its links followed) would replace among the files of the
// directory that the run reads, the current one: "the log AUTOSIG.MAR", "the setup TOLLIX.CNF"
// or "the cumulative file TOLLIX.CUM", each name compared without regard to case, whether the
// file exists or not; empty when it is none of them.
std::string SourceFileAt(const std::string& path, const ReportRun& run);

}  // namespace tollix
