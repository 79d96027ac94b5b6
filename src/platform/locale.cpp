// The locale's character set, from the C library.
#include "platform/locale.h"

#include <langinfo.h>
#include <strings.h>

namespace tollix {

bool CodesetIsUtf8(const char* codeset) {
  return codeset != nullptr && (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "UTF8") == 0);
}

bool LocaleIsUtf8() { return CodesetIsUtf8(::nl_langinfo(CODESET)); }

}  // namespace tollix
