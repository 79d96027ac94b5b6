// File names as DOS saw them: a name refers to its file whatever the case of its letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace tollix {

// The entry of the current directory that the program's name (upper case, such as "AUTOSIG.MAR")
// refers to: the name itself when an entry of exactly that name exists (whatever it is: a file,
// a directory, a symlink), otherwise the first entry in byte order whose name equals it without
// regard to the case of the letters A-Z, otherwise the name itself, so that a file the program
// creates gets the upper-case name.
std::string FindFileName(std::string_view name);

// The ordinary file (a link to one counts) that a log's name refers to: the name itself when it
// is one, otherwise the first entry in byte order that equals it without regard to the case of
// the letters A-Z and is one; none when no such entry is. What is not an ordinary file (a
// directory, a FIFO, a device, a link that leads nowhere) is passed over, so that it never hides
// a log of the same name in another case. info, when given, receives what stat says of it.
std::optional<std::string> FindOrdinaryFile(std::string_view name, struct stat* info = nullptr);

// The two names are equal when letters are compared without regard to case (ASCII only).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tollix
