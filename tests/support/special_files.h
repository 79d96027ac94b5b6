// Names in the directory that are not ordinary files, for the tests of files the program cannot
// use.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace tollix::testkit {

// A socket is a name that exists and is no directory, yet no one can open it as a file, not
// even root.
class BoundSocket {
 public:
  explicit BoundSocket(const char* name) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~BoundSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool bound() const { return bound_; }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

// A pseudo-terminal whose terminal side stands for any terminal (/dev/tty, a console): it lives
// while the object does, and needs no terminal of the test's own.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
      if (const char* name = ::ptsname(master_)) path_ = name;
    }
    // Held open, so that the terminal side is there and nothing hangs it up.
    if (!path_.empty()) slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  // The terminal side's path ("/dev/pts/N"); empty when none could be made.
  const std::string& path() const { return path_; }
  // The other side: what was written to the terminal is read here.
  int master() const { return master_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

// Makes a block device under the name: a loop device that the system has not set up (no
// /sys/dev/block entry), never a disk. False where devices cannot be made (not root, or a
// container without the right to).
inline bool MakeUnusedBlockDevice(const char* name) {
  constexpr unsigned kLoopMajor = 7;
  for (unsigned minor = 200; minor < 1000; ++minor) {
    struct stat info;
    const std::string sys = "/sys/dev/block/" + std::to_string(kLoopMajor) + ":" + std::to_string(minor);
    if (::stat(sys.c_str(), &info) == 0) continue;
    return ::mknod(name, S_IFBLK | 0600, makedev(kLoopMajor, minor)) == 0;
  }
  return false;
}

}  // namespace tollix::testkit
