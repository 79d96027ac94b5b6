// The screen left on the terminal when the program ends: plain ANSI bytes, prepared beforehand so
// that a signal handler can write them too.
#pragma once

#include <string>

#include "console/cell_look.h"
#include "console/screen.h"

namespace tollix {

// Plain ANSI bytes that draw the screen from the top-left corner of a cleared terminal and leave
// the attributes reset and the cursor at row 24, column 1: what the terminal shows after exit.
std::string PlainScreenBytes(const Screen& screen, ColourDepth depth, bool utf8);

}  // namespace tollix
