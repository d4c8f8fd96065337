#include "files/run_lock.h"

#include <algorithm>
#include <optional>

#include "base/stop.h"

namespace mapper {
namespace {

[[noreturn]] void RefuseHeld(const std::string& name) {
  throw Refusal{name +
                " is in use by another run of mapexport or mapimport; "
                "try again once it has ended."};
}

void RemoveQuietly(const std::string& lock_file) noexcept {
  try {
    RemoveFile(lock_file);
  } catch (const Stop&) {
  }
}

}  // namespace

RunLock::RunLock(const std::vector<std::string>& names) {
  try {
    for (const std::string& name : names) Hold(name);
  } catch (...) {
    // No destructor runs for a lock that was never complete.
    for (const std::string& lock_file : lock_files_) RemoveQuietly(lock_file);
    throw;
  }
}

RunLock::~RunLock() {
  for (const std::string& lock_file : lock_files_) RemoveQuietly(lock_file);
}

void RunLock::Release() {
  std::optional<FileFailure> failure;
  for (const std::string& lock_file : lock_files_) {
    try {
      RemoveFile(lock_file);
    } catch (const FileFailure& removal) {
      if (!failure) failure.emplace(removal);
    }
  }
  lock_files_.clear();
  files_.clear();
  if (failure) throw *failure;
}

void RunLock::Hold(const std::string& name) {
  // Until the lock stands for what the name is once it is held: another run
  // may have replaced or made the file meanwhile.
  for (;;) {
    switch (KindOf(name)) {
      case FileKind::kRegular:
        if (HoldFile(name)) return;
        break;
      case FileKind::kAbsent:
        if (HoldNewName(name)) return;
        break;
      default:
        return;
    }
  }
}

bool RunLock::HoldFile(const std::string& name) {
  if (std::any_of(files_.begin(), files_.end(), [&](const SystemFile& held) {
        return held.IsNamedBy(name);
      })) {
    return true;
  }
  try {
    files_.emplace_back(name, SystemFile::Access::kRead);
  } catch (const Stop&) {
    return true;
  }
  if (!files_.back().TryLock()) RefuseHeld(name);
  if (files_.back().IsNamedBy(name)) return true;
  files_.pop_back();
  return false;
}

bool RunLock::HoldNewName(const std::string& name) {
  const std::string lock_file = SiblingName(name, kNameSeparators, "lock");
  if (std::find(lock_files_.begin(), lock_files_.end(), lock_file) !=
      lock_files_.end()) {
    return true;
  }
  try {
    files_.push_back(SystemFile::OpenLockFile(lock_file));
  } catch (const Stop&) {
    return true;
  }
  bool locked;
  try {
    locked = files_.back().TryLock();
  } catch (const Stop&) {
    // Not held by another run, which would have made it answer: this run's.
    files_.pop_back();
    RemoveQuietly(lock_file);
    throw;
  }
  if (!locked) {
    files_.pop_back();
    RefuseHeld(name);
  }
  lock_files_.push_back(lock_file);
  // A run that held it may have removed it meanwhile, or made the file; a
  // lock file without its name is no one's to remove.
  if (!files_.back().IsNamedBy(lock_file)) {
    lock_files_.pop_back();
    files_.pop_back();
    return false;
  }
  return KindOf(name) == FileKind::kAbsent;
}

}  // namespace mapper
