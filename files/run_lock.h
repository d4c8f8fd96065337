#pragma once

#include <deque>
#include <string>
#include <vector>

#include "files/file_access.h"

namespace mapper {

// Keeps other runs of the programs away from the names this run reads or
// writes, from its start to its end, so that the end state of runs started
// together is that of one of their orders. A file is locked itself; a name
// that does not exist yet by a lock file beside it (".NAME.lock"), which the
// run removes at its end. The locks are the system's own, released however
// the process ends: a lock file left by a run that was killed is one nobody
// holds, and the next run over that name takes it over and removes it.
class RunLock {
 public:
  // Stops the run, exit status 1, while another run holds one of the names.
  // A file that cannot be read, and a new name whose folder takes no lock
  // file, are not locked: the run reports them where it uses them.
  explicit RunLock(const std::vector<std::string>& names);
  // Removes the lock files, without a word on a failure.
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // At the end of a run that went through: removes the lock files, and
  // throws the first failure to remove one.
  void Release();

 private:
  void Hold(const std::string& name);
  bool HoldFile(const std::string& name);
  bool HoldNewName(const std::string& name);

  std::deque<SystemFile> files_;
  std::vector<std::string> lock_files_;  // held by this run, to remove
};

}  // namespace mapper
