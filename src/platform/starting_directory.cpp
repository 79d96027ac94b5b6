// Holding the starting directory open: a descriptor that needs no right to read it.
#include "platform/starting_directory.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tollix {

StartingDirectory::StartingDirectory() : descriptor_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)), error_(errno) {}

StartingDirectory::~StartingDirectory() {
  if (descriptor_ < 0) return;
  (void)::fchdir(descriptor_);
  ::close(descriptor_);
}

int StartingDirectory::Enter(const std::string& directory) const {
  if (descriptor_ < 0) return error_;
  if (::fchdir(descriptor_) != 0 || ::chdir(directory.c_str()) != 0) return errno;
  return 0;
}

}  // namespace tollix
