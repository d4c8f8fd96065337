#include "files/run_lock.h"

#include <algorithm>

#include "base/stop.h"

namespace mapper {

RunLock::RunLock(std::initializer_list<std::string> names) {
  for (const std::string& name : names) Hold(name);
}

void RunLock::Hold(const std::string& name) {
  for (;;) {
    if (KindOf(name) != FileKind::kRegular) return;
    if (std::any_of(files_.begin(), files_.end(), [&](const SystemFile& held) {
          return held.IsNamedBy(name);
        })) {
      return;
    }
    try {
      files_.emplace_back(name, SystemFile::Access::kRead);
    } catch (const Stop&) {
      return;
    }
    if (!files_.back().TryLock()) {
      throw Refusal{name +
                    " is in use by another run of mapexport or mapimport; "
                    "try again once it has ended."};
    }
    // A run that held it may have replaced the file meanwhile: then the
    // lock is on a file that has no name any more.
    if (files_.back().IsNamedBy(name)) return;
    files_.pop_back();
  }
}

}  // namespace mapper
