// The directory a program started in, held open so that it can come back to it and enter
// another directory from there, whatever was entered in between.
#pragma once

#include <string>

namespace tollix {

class StartingDirectory {
 public:
  StartingDirectory();  // the current directory
  StartingDirectory(const StartingDirectory&) = delete;
  StartingDirectory& operator=(const StartingDirectory&) = delete;
  ~StartingDirectory();  // back in it

  // Enters the directory named from the starting one: 0, or the system's error number.
  int Enter(const std::string& directory) const;

 private:
  int descriptor_;
  int error_;  // why it could not be held open
};

}  // namespace tollix
