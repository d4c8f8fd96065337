#pragma once

#include <deque>
#include <string>

#include "common/staged_file.h"

namespace mapper {

// The files a run writes, replaced together at its end: a failure before
// then leaves every one of them as it was before the run.
class OutputBatch {
 public:
  StagedFile& Create(const std::string& name);
  // The file last created under this name, to add to its end.
  StagedFile& Reopen(const std::string& name);
  void CommitAll();

 private:
  std::deque<std::string> names_;
  std::deque<StagedFile> files_;
};

}  // namespace mapper
