// The 8-character names of the program (forums, free forums, report lines): fixed-width text
// of the PC character set, blank-padded on the right.
#pragma once

#include <array>

namespace tollix {

using Name8 = std::array<char, 8>;

inline constexpr Name8 kBlankName{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

}  // namespace tollix
