// Text from the command line that a message repeats, with every byte that would act on the
// terminal instead of showing (a control character, a byte that makes no character) escaped.
#pragma once

#include <string>
#include <string_view>

namespace tollix {

// The text as `ls -b` shows a name: \a \b \t \n \v \f \r and \\ for those bytes, \NNN (three
// octal digits) for every other control byte, the rest as it is. With `utf8` (the locale's
// characters are UTF-8) a well-formed UTF-8 character is kept unless it is a C1 control
// (U+0080-U+009F), and every other byte of 0x80 and above is escaped; without, bytes 0x80-0x9F
// are escaped and 0xA0-0xFF kept, as the characters of an 8-bit character set.
std::string EscapedText(std::string_view text, bool utf8);
// A name for an output that a script may use again (a directory, a plans file): as typed when
// it is plain UTF-8 text with no byte to escape, else as a UTF-8 message escapes it.
std::string TextAsTyped(std::string_view text);

}  // namespace tollix
