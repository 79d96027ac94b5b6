// Whether the locale's characters are UTF-8: the one answer that the terminal (what keys and
// glyphs can be) and tollix-report (the chart's bars) both go by.
#pragma once

namespace tollix {

// By the character set of LC_CTYPE as set now (setlocale): its codeset name is UTF-8.
bool LocaleIsUtf8();
// The rule itself, on a codeset name as nl_langinfo(CODESET) gives it: "UTF-8" or "UTF8" in any
// case (systems spell it both ways); null or anything else is not.
bool CodesetIsUtf8(const char* codeset);

}  // namespace tollix
