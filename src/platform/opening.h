// How the file layer opens what a name holds: the kinds of file it never opens, the open that
// cannot wait, and the paths behind symlinks. Shared by the open files and the whole files.
#pragma once

#include <string>
#include <sys/stat.h>

#include "platform/files.h"

namespace tollix {

// Names the program's files can never have: empty, or longer than any of them could be.
bool NameIsBad(const char* name);

struct Opened {
  int fd = -1;
  int reason = 0;        // errno of a failed open
  bool refused = false;  // the name is of a kind the program does not open
};

// Opens without waiting for the other end of a FIFO and without making a terminal the program's
// controlling one; a FIFO, a socket, a terminal or a block device is refused (a block device is
// not even opened). What is kept is in blocking mode again.
Opened OpenWithoutWaiting(const std::string& name, int flags, mode_t mode);

// The error code of an open for writing that failed, by what has the name: access denied where
// no file is ("Directory is full"), to an ordinary file that is read-only ("Read-only
// conflict"), or to anything else ("Access denied"); the system's own reason otherwise.
FileError RefusedWriteCode(const std::string& found, const Opened& opened);

// The directory part of a path, with its slash; empty for a name in the current directory.
std::string DirectoryOf(const std::string& path);

// The path a symlink of that name leads to, link by link, so that a file created in its place
// is the file the link names; the path itself when it is no symlink.
std::string FileBehindLinks(std::string path);

// The test hook of InjectFileFault(FileFault::ShortWrite): true once after it.
bool TakeShortWrite();

}  // namespace tollix
