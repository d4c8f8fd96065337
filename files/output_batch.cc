#include "files/output_batch.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/stop.h"

namespace mapper {
namespace {

struct Replaced {
  std::string name;  // as the user gave it, for messages
  std::string target;
  std::string kept;  // its old version; empty where there was none
  bool put_back = false;
};

// Last first, and before anything that could fail for want of memory.
void PutBackAll(std::vector<Replaced>& replaced) noexcept {
  for (auto done = replaced.rbegin(); done != replaced.rend(); ++done) {
    done->put_back = PutBack(done->kept, done->target);
  }
}

// So that renaming each kept file back gives the old set.
void TellWhatStays(const std::vector<Replaced>& replaced, Stop& stop) {
  for (const Replaced& done : replaced) {
    if (done.put_back) continue;
    stop.AddRow(done.kept.empty()
                    ? done.name +
                          " could not be removed: there was none before "
                          "this run."
                    : done.name +
                          " could not be put back: its old version is kept "
                          "as " +
                          done.kept + ".");
  }
}

}  // namespace

StagedFile& OutputBatch::Create(const std::string& name) {
  StagedFile& file = files_.emplace_back(name);
  names_.push_back(name);
  return file;
}

StagedFile& OutputBatch::Named(const std::string& name) {
  for (std::size_t i = names_.size(); i-- > 0;) {
    if (names_[i] == name) return files_[i];
  }
  throw std::logic_error("no file " + name + " was created in this run");
}

void OutputBatch::CommitAll() {
  // Every file is on its way to the disk before the first is waited for, so
  // that a disk that takes them together flushes them about as fast as one.
  for (StagedFile& file : files_) file.StartCompleting();
  for (StagedFile& file : files_) file.FinishCompleting();
  std::vector<Replaced> replaced;
  replaced.reserve(files_.size());
  try {
    for (StagedFile& file : files_) {
      if (file.unchanged()) continue;
      replaced.push_back(
          {file.name(), file.target(), file.ReplaceKeepingOld()});
    }
  } catch (Stop& stop) {
    PutBackAll(replaced);
    try {
      TellWhatStays(replaced, stop);
    } catch (const std::bad_alloc&) {
      // The stop's own row still says what failed.
    }
    throw;
  } catch (...) {
    PutBackAll(replaced);
    throw;
  }
  // Every old version goes, even after one that could not.
  std::optional<FileFailure> failure;
  for (const Replaced& done : replaced) {
    try {
      if (!done.kept.empty()) RemoveFile(done.kept);
    } catch (const FileFailure& removal) {
      if (!failure) failure.emplace(removal);
    }
  }
  if (failure) throw *failure;
}

}  // namespace mapper
