/*
 * Collects a run's staged files and commits them in order of creation; the deque keeps references
 * from Create valid as more files are added.
 */
#include "common/output_batch.h"

#include <stdexcept>

namespace mapper {

StagedFile& OutputBatch::Create(const std::string& name) {
  StagedFile& file = files_.emplace_back(name);
  names_.push_back(name);
  return file;
}

StagedFile& OutputBatch::Reopen(const std::string& name) {
  for (std::size_t i = names_.size(); i-- > 0;) {
    if (names_[i] == name) return files_[i];
  }
  throw std::logic_error("no file " + name + " was created in this run");
}

void OutputBatch::CommitAll() {
  // If one Complete throws, no target has been replaced yet.
  for (StagedFile& file : files_) file.Complete();
  for (StagedFile& file : files_) file.Replace();
}

}  // namespace mapper
