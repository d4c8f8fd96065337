#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/stop.h"
#include "files/file_access.h"

namespace mapper {

// Keeps other runs of the programs away from the names this run writes, and
// writers away from the names it reads, from its start to its end, so that
// the end state of runs started together is that of one of their orders,
// while runs that only read one file run side by side. A file is locked
// itself; a name that does not exist yet by a lock file beside it
// (".NAME.lock"), which the last run holding it removes at its end. The
// locks are the system's own, released however the process ends: a lock
// file left by a run that was killed is one nobody holds, and the next run
// over that name takes it over and removes it.
class RunLock {
 public:
  // Shared locks on the names the run only reads, exclusive ones on those
  // it writes; a file named twice is locked once, exclusively where either
  // name is written. Stops the run, exit status 1, while another run holds
  // a lock that keeps this one out. A file that cannot be read, and a new
  // name whose folder takes no lock file, are not locked: the run reports
  // them where it uses them.
  RunLock(const std::vector<std::string>& read,
          const std::vector<std::string>& written);
  // Removes the lock files, without a word on a failure.
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Whether two of the names lead to one file: one that exists, or the same
  // place for a name that does not exist yet (the same lock file, and the
  // same name within its folder).
  bool SameFile(const std::string& name, const std::string& other) const;
  // Whether a name that exists leads to a file the run holds to write, under
  // whatever name: one that the run cannot read as something else.
  bool Writes(const std::string& name) const;

  // At the end of a run that went through: removes the lock files, and
  // throws the first failure to remove one. A lock file the run may not
  // remove (another user's, in a shared folder with the sticky bit) is left
  // for the next run to take over.
  void Release();

 private:
  struct Held {
    SystemFile file;
    SystemFile::Lock kind;
    std::string lock_file;  // empty for a file locked itself
  };
  static constexpr std::size_t kNotHeld = static_cast<std::size_t>(-1);

  std::size_t Hold(const std::string& name, SystemFile::Lock kind);
  std::optional<std::size_t> HeldAs(const SystemFile& file) const;
  // Where it is held, or kNotHeld; nothing where the run must look again.
  std::optional<std::size_t> HoldFile(const std::string& name,
                                      SystemFile::Lock kind);
  std::optional<std::size_t> HoldNewName(const std::string& name,
                                         SystemFile::Lock kind);
  // The file held already, as strong as kind asks.
  std::size_t Strengthen(std::size_t held, const std::string& name,
                         SystemFile::Lock kind);
  // Removes the lock files that no other run holds; the first failure, if
  // any, for Release to throw.
  std::optional<FileFailure> RemoveLockFiles() noexcept;

  std::vector<Held> held_;
  // Each name, and where in held_ its lock is.
  std::vector<std::pair<std::string, std::size_t>> names_;
};

}  // namespace mapper
