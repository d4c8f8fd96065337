#pragma once

#include <deque>
#include <string>

#include "files/file_access.h"

namespace mapper {

// Keeps other runs of either program away from the files this run works on,
// from its start to its end. The locks are the system's own, released
// however the process ends, so none is ever left behind for the user to
// remove.
class RunLock {
 public:
  // Stops the run, exit status 1, while another run holds one of the files.
  // A file that is not there or cannot be read is not locked: the run
  // reports it where it reads it.
  explicit RunLock(std::initializer_list<std::string> names);

 private:
  void Hold(const std::string& name);

  std::deque<SystemFile> files_;
};

}  // namespace mapper
