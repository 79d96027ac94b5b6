// A file that a command line names for the output, written whole or not at all: an ordinary file
// (or a new one) is replaced by a temporary file beside it, renamed over it once every byte is
// in; anything else (a device, a FIFO) is written directly.
#pragma once

#include <string>
#include <string_view>

namespace tollix {

// Where the bytes for a file name go. For an ordinary file, and for a name that no file has yet,
// the path reached once every symbolic link on the way is followed (so that the link stays and
// its target is replaced) and replace is true; for any other kind of file the name itself.
struct OutputPlace {
  std::string path;
  bool replace = false;
  int error = 0;  // errno when the name leads nowhere that can be told (a loop of links)
};
OutputPlace PlaceOfOutput(const std::string& name);

// The name as a path from the current directory's own place: an absolute name as it is, a
// relative one after the current directory's path; the name itself when that is unknown.
std::string PathFromHere(const std::string& name);

// Writes the bytes to the file of that name: 0, or the errno of the step that failed (ENOSPC for
// a write that stored nothing). A replaced file keeps its permission bits, a new one gets those
// of a file the user creates (0666 less the umask). A failure leaves no temporary file and the
// earlier file as it was; the signals that end the program wait until the rename is done.
int WriteOutputFile(const std::string& name, std::string_view bytes);

}  // namespace tollix
