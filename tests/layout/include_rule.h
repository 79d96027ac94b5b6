// The folder rule of the source tree, as a pure function over include lines, and the walk that
// checks every file of the tree against it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tollix::layout {

// Why `file` may not include `included` (both paths from the top of the repository, such as
// "src/ingest/quit.cpp" and "src/config/setup_file.h"); empty when the include is allowed.
std::string ForbiddenInclude(std::string_view file, std::string_view included);

// Why `file` may not include the system header `header` (as written between the angle brackets,
// such as "unistd.h"); empty when it may. Every file may include the C++ standard library; base/
// and model/ nothing else, the other folders of src/ only the headers their table names.
std::string ForbiddenSystemHeader(std::string_view file, std::string_view header);

// One broken rule, as "path:line: message".
using Findings = std::vector<std::string>;

// Every quoted include of src/, tools/, tests/, bench/ and fuzz/ under the root that the rule
// forbids, every system header of src/ that its folder may not include, and every include cycle
// among the files of src/.
Findings CheckTree(const std::filesystem::path& root);

}  // namespace tollix::layout
