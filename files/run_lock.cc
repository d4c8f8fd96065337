#include "files/run_lock.h"

#include <algorithm>
#include <string_view>

namespace mapper {
namespace {

using Lock = SystemFile::Lock;

[[noreturn]] void RefuseHeld(const std::string& name) {
  throw Refusal{name +
                " is in use by another run of mapexport, mapimport or "
                "mapview; try again once it has ended."};
}

// A name without its folder.
std::string_view OwnName(std::string_view name) {
  const std::size_t separator = name.find_last_of(kNameSeparators);
  return separator == std::string_view::npos ? name
                                             : name.substr(separator + 1);
}

}  // namespace

RunLock::RunLock(const std::vector<std::string>& read,
                 const std::vector<std::string>& written) {
  try {
    for (const std::string& name : read) {
      names_.emplace_back(name, Hold(name, Lock::kShared));
    }
    for (const std::string& name : written) {
      names_.emplace_back(name, Hold(name, Lock::kExclusive));
    }
  } catch (...) {
    // No destructor runs for a lock that was never complete.
    RemoveLockFiles();
    throw;
  }
}

RunLock::~RunLock() { RemoveLockFiles(); }

bool RunLock::SameFile(const std::string& name,
                       const std::string& other) const {
  if (name == other) return true;
  const auto held = [&](const std::string& wanted) {
    const auto found =
        std::find_if(names_.begin(), names_.end(),
                     [&](const auto& entry) { return entry.first == wanted; });
    return found == names_.end() ? kNotHeld : found->second;
  };
  const std::size_t place = held(name);
  if (place == kNotHeld || place != held(other)) return false;
  // One lock file stands for two names in one place only where they end
  // alike: a lock file's name is cut short for a name that is too long.
  return held_[place].lock_file.empty() || OwnName(name) == OwnName(other);
}

void RunLock::Release() {
  if (std::optional<FileFailure> failure = RemoveLockFiles()) throw *failure;
}

std::optional<FileFailure> RunLock::RemoveLockFiles() noexcept {
  std::optional<FileFailure> failure;
  for (Held& held : held_) {
    if (held.lock_file.empty()) continue;
    try {
      // A lock file other runs still hold is theirs to remove: the last
      // one to end does, as the only one that can lock it exclusively.
      if (held.kind == Lock::kShared && !held.file.TryLock(Lock::kExclusive)) {
        continue;
      }
      RemoveFileIfAllowed(held.lock_file);
    } catch (const FileFailure& removal) {
      if (!failure) failure.emplace(removal);
    } catch (...) {
    }
  }
  held_.clear();
  return failure;
}

std::size_t RunLock::Hold(const std::string& name, Lock kind) {
  // Until the lock stands for what the name is once it is held: another run
  // may have replaced or made the file meanwhile.
  for (;;) {
    std::optional<std::size_t> held;
    switch (KindOf(name)) {
      case FileKind::kRegular:
        held = HoldFile(name, kind);
        break;
      case FileKind::kAbsent:
        held = HoldNewName(name, kind);
        break;
      default:
        return kNotHeld;
    }
    if (held) return *held;
  }
}

bool RunLock::Writes(const std::string& name) const {
  std::optional<SystemFile> file;
  try {
    file.emplace(name, SystemFile::Access::kRead);
  } catch (const Stop&) {
    return false;
  }
  const std::optional<std::size_t> held = HeldAs(*file);
  return held && held_[*held].kind == Lock::kExclusive;
}

std::size_t RunLock::Strengthen(std::size_t held, const std::string& name,
                                Lock kind) {
  Held& file = held_[held];
  if (kind == Lock::kExclusive && file.kind == Lock::kShared) {
    if (!file.file.TryLock(Lock::kExclusive)) RefuseHeld(name);
    file.kind = Lock::kExclusive;
  }
  return held;
}

// Another name of a file already held; the file opened first, so that a
// run of many names looks each up once.
std::optional<std::size_t> RunLock::HeldAs(const SystemFile& file) const {
  for (std::size_t k = 0; k < held_.size(); ++k) {
    if (held_[k].file.SameFileAs(file)) return k;
  }
  return std::nullopt;
}

std::optional<std::size_t> RunLock::HoldFile(const std::string& name,
                                             Lock kind) {
  std::optional<SystemFile> file;
  try {
    file.emplace(name, SystemFile::Access::kRead);
  } catch (const Stop&) {
    return kNotHeld;
  }
  if (const auto held = HeldAs(*file)) return Strengthen(*held, name, kind);
  if (!file->TryLock(kind)) RefuseHeld(name);
  if (!file->IsNamedBy(name)) return std::nullopt;
  held_.push_back(Held{std::move(*file), kind, ""});
  return held_.size() - 1;
}

std::optional<std::size_t> RunLock::HoldNewName(const std::string& name,
                                                Lock kind) {
  const std::string lock_file = SiblingName(name, kNameSeparators, "lock");
  std::optional<SystemFile> file;
  try {
    file.emplace(SystemFile::OpenLockFile(lock_file));
  } catch (const Stop&) {
    return kNotHeld;
  }
  // Another name of the same place has its lock file already.
  std::optional<std::size_t> held;
  try {
    held = HeldAs(*file);
  } catch (const Stop&) {
    // Removed where no run holds it, as one a killed run left would be.
    try {
      if (file->TryLock(Lock::kExclusive)) {
        file.reset();
        RemoveFileIfAllowed(lock_file);
      }
    } catch (const Stop&) {
    }
    throw;
  }
  if (held && !held_[*held].lock_file.empty()) {
    return Strengthen(*held, name, kind);
  }
  bool locked;
  try {
    locked = file->TryLock(kind);
  } catch (const Stop&) {
    // Not held by another run, which would have made it answer: this run's.
    file.reset();
    try {
      RemoveFileIfAllowed(lock_file);
    } catch (const Stop&) {
    }
    throw;
  }
  if (!locked) RefuseHeld(name);
  // Held before it is looked at, so that a failure on the way removes it.
  held_.push_back(Held{std::move(*file), kind, lock_file});
  // A run that held it may have removed it meanwhile; a lock file without
  // its name is no one's to remove.
  if (!held_.back().file.IsNamedBy(lock_file)) {
    held_.pop_back();
    return std::nullopt;
  }
  // Where another run made the file meanwhile, the file is locked too.
  if (KindOf(name) != FileKind::kAbsent) return std::nullopt;
  return held_.size() - 1;
}

}  // namespace mapper
