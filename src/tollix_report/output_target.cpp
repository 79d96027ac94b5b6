// Which format an output file's name asks for, and which file of the logs' directory it names.
#include "tollix_report/output_target.h"

#include <sys/stat.h>

#include "platform/names.h"
#include "platform/output_file.h"

namespace tollix {

namespace {

// Decides two things about an output path: which report format its extension asks for, and whether
// it names one of the files the run reads. Formats are matched on the text of the name alone. The
// other check asks the file system whether the directories are the same, then compares the names
// as text.
struct Extension {
  std::string_view extension;
  std::string_view format;
};
constexpr Extension kExtensions[] = {{".txt", "text"}, {".prn", "print"}, {".csv", "csv"}, {".json", "json"},
                                     {".html", "html"}, {".htm", "html"}, {".svg", "svg"}};

// stat fails on an empty path, so the empty directory part of a bare name is looked up as ".".
bool SameDirectory(const std::string& a, const char* b) { return SameFile(a.empty() ? "." : a.c_str(), b); }

}  // namespace

bool SameFile(const char* a, const char* b) {
  struct stat first {}, second {};
  return ::stat(a, &first) == 0 && ::stat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

const ReportFormat* FormatOfFileName(std::string_view name) {
  const size_t slash = name.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
  const size_t dot = base.rfind('.');
  // A leading dot starts no extension: ".csv" gives nullptr, while "a.b.csv" is matched by its
  // last dot, as ".csv".
  if (dot == std::string_view::npos || dot == 0) return nullptr;
  for (const Extension& entry : kExtensions) {
    if (SameNameIgnoringCase(base.substr(dot), entry.extension)) return FindReportFormat(entry.format);
  }
  return nullptr;
}

std::string SourceFileAt(const std::string& path, const ReportRun& run) {
  const std::string place = PlaceOfOutput(path).path;
  const size_t slash = place.rfind('/');
  const std::string base = slash == std::string::npos ? place : place.substr(slash + 1);
  // The slash stays in the directory part, so "/x" gives "/" and not the empty text that stands
  // for the current directory.
  if (!SameDirectory(slash == std::string::npos ? std::string() : place.substr(0, slash + 1), ".")) return {};
  for (size_t m = 1; m < run.ingest.logFileNames.size(); ++m) {
    if (SameNameIgnoringCase(base, run.ingest.logFileNames[m])) return "the log " + run.ingest.logFileNames[m];
  }
  if (SameNameIgnoringCase(base, run.setup.setupFileName)) return "the setup " + run.setup.setupFileName;
  if (SameNameIgnoringCase(base, run.ingest.cumulativeFileName)) {
    return "the cumulative file " + run.ingest.cumulativeFileName;
  }
  return {};
}

}  // namespace tollix
