// The source tree keeps its folder rule: each folder includes only the folders below it.
#include "layout/include_rule.h"

#include <gtest/gtest.h>

namespace tollix::layout {
namespace {

// Tests the folder rule from two sides: tables of sample paths go through ForbiddenInclude and
// ForbiddenSystemHeader, and CheckTree then walks the real sources. Both functions return a
// reason, and an empty string means allowed, so a row passes when empty() equals its flag. The
// tables pin the rule itself, while the walk only shows that the tree agrees with it. A rule
// loosened by mistake would therefore still pass the walk and has to be caught by a row here.
TEST(IncludeRule, WhatEachFolderMayInclude) {
  const struct {
    const char* file;
    const char* included;
    // The answer can depend on the single file, not just its folder: src/reports/viewer.h may
    // include program_state.h and src/reports/builders.h may not. A test follows the folder it
    // tests, so tests/app may include src/app/startup.h and tests/config may not.
    bool allowed;
  } cases[] = {
      {"src/base/numbers.cpp", "src/base/numbers.h", true},
      {"src/base/numbers.cpp", "src/console/keys.h", false},
      {"src/console/printer.cpp", "src/platform/io.h", true},
      {"src/console/console.h", "src/program/program_state.h", false},
      {"src/platform/files.cpp", "src/console/screen.h", false},
      {"src/model/setup.h", "src/base/name8.h", true},
      {"src/model/ingest_state.h", "src/model/usage_record.h", true},
      {"src/model/ingest_state.h", "src/ingest/forum_table.h", false},
      {"src/model/report_lines.h", "src/program/program_state.h", false},
      {"src/model/setup.h", "src/console/keys.h", false},
      {"src/program/program_state.h", "src/model/report_lines.h", true},
      {"src/program/program_state.h", "src/reports/pricing.h", false},
      {"src/program/error_path.cpp", "src/config/setup_file.h", false},
      {"src/config/setup_file.cpp", "src/program/error_path.h", true},
      {"src/app/quit.cpp", "src/config/setup_file.h", true},
      {"src/ingest/cumulative_file.cpp", "src/config/setup_file.h", false},
      {"src/ingest/log_reader.cpp", "src/config/setup_file.h", false},
      {"src/ingest/log_reader.h", "src/program/program_state.h", false},
      {"src/ingest/usage_store.cpp", "src/console/console.h", false},
      {"src/ingest/usage_store.h", "src/platform/system.h", true},
      {"src/ingest/forum_table.h", "src/model/ingest_state.h", true},
      {"src/reports/builders.cpp", "src/model/ingest_state.h", true},
      {"src/reports/builders.cpp", "src/ingest/forum_table.h", false},
      {"src/reports/builders.h", "src/program/program_state.h", false},
      {"src/reports/printout.cpp", "src/console/printer.h", false},
      {"src/reports/viewer.h", "src/program/program_state.h", true},
      {"src/reports/viewer.cpp", "src/console/colour_set.h", true},
      {"src/reports/viewer.cpp", "src/platform/files.h", false},
      {"src/reports/viewer.cpp", "src/ingest/forum_table.h", false},
      {"src/reports/viewer.cpp", "src/app/main_menu.h", false},
      {"src/app/load_screen.cpp", "src/ingest/usage_store.h", true},
      {"src/app/main_menu.cpp", "src/reports/viewer.h", true},
      {"src/main.cpp", "src/app/startup.h", true},
      {"tools/headless.cpp", "src/app/startup.h", true},
      {"tests/app/startup_test.cpp", "src/app/startup.h", true},
      {"tests/config/setup_file_test.cpp", "src/app/startup.h", false},
      {"src/report_main.cpp", "src/tollix_report/formats.h", true},
      {"src/app/startup.cpp", "src/tollix_report/formats.h", false},
      {"tests/tollix_report/formats_test.cpp", "src/tollix_report/formats.h", true},
      {"bench/plans_bench.cpp", "src/tollix_report/plans_file.h", true},
      {"fuzz/plans_file_fuzz.cpp", "src/tollix_report/plans_file.h", true},
      {"tools/headless.cpp", "src/tollix_report/plans_file.h", false},
      {"src/tollix_report/formats.cpp", "src/reports/builders.h", true},
      {"src/tollix_report/formats.cpp", "src/app/startup.h", false},
  };
  for (const auto& c : cases) {
    // The order of the arguments matters: src/config/setup_file.cpp may include
    // src/program/error_path.h, but src/program/error_path.cpp may not include
    // src/config/setup_file.h.
    EXPECT_EQ(ForbiddenInclude(c.file, c.included).empty(), c.allowed) << c.file << " includes " << c.included;
  }
}

TEST(IncludeRule, WhatSystemHeadersEachFolderMayInclude) {
  const struct {
    const char* file;
    const char* header;
    bool allowed;
  } cases[] = {
      {"src/base/numbers.cpp", "cstdint", true},
      {"src/base/numbers.cpp", "unistd.h", false},
      {"src/model/ingest_state.h", "vector", true},
      {"src/model/ingest_state.h", "sys/mman.h", false},
      {"src/model/ingest_state.h", "unistd.h", false},
      {"src/platform/pages.cpp", "sys/mman.h", true},
      {"src/platform/processor.cpp", "sys/platform/x86.h", true},
      {"src/platform/io.cpp", "sys/file.h", true},
      {"src/platform/files.cpp", "curses.h", false},
      {"src/console/curses_terminal.cpp", "curses.h", true},
      {"src/console/console.cpp", "curses.h", false},
      {"src/app/startup.cpp", "curses.h", false},
      {"src/console/terminal_setup.h", "termios.h", true},
      {"src/ingest/fast/navigator_avx2.h", "immintrin.h", true},
      {"src/ingest/fast/usage_sort.cpp", "sys/mman.h", false},
      {"src/reports/viewer.cpp", "unistd.h", false},
      {"src/tollix_report/log_check.cpp", "dirent.h", true},
      {"src/tollix_report/plans_file.cpp", "toml++/toml.h", true},
      {"src/tollix_report/plan_pricing.cpp", "toml++/toml.h", false},
      {"src/main.cpp", "sys/ioctl.h", true},
      {"tests/ingest/fast/reach_test.cpp", "sys/mman.h", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ForbiddenSystemHeader(c.file, c.header).empty(), c.allowed) << c.file << " includes <" << c.header << ">";
  }
}

TEST(IncludeRule, TheTreeKeepsIt) {
  // The root has to be the top of the repository, because the rule is written for paths such as
  // "src/base/numbers.h" counted from there.
  const Findings findings = CheckTree(TOLLIX_SOURCE_DIR);
  // Each finding becomes a failure of its own, so one run lists every broken include with its path
  // and line; an empty list passes.
  for (const std::string& finding : findings) ADD_FAILURE() << finding;
}

}  // namespace
}  // namespace tollix::layout
