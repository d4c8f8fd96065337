#include "files/output_batch.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "base/stop.h"

namespace mapper {
namespace {

struct Replaced {
  std::string target;
  std::string kept;  // its old version; empty where there was none
};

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
      replaced.push_back({file.target(), file.ReplaceKeepingOld()});
    }
  } catch (...) {
    for (auto done = replaced.rbegin(); done != replaced.rend(); ++done) {
      PutBack(done->kept, done->target);
    }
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
