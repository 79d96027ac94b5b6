// File names as DOS saw them: a name refers to its file whatever the case of its letters.
#pragma once

#include <string>
#include <string_view>

namespace tollix {

// The entry of the current directory that the program's name (upper case, such as "AUTOSIG.MAR")
// refers to: the name itself when an entry of exactly that name exists (whatever it is: a file,
// a directory, a symlink), otherwise the first entry in byte order whose name equals it without
// regard to the case of the letters A-Z, otherwise the name itself, so that a file the program
// creates gets the upper-case name.
std::string FindFileName(std::string_view name);

// The two names are equal when letters are compared without regard to case (ASCII only).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tollix
