#pragma once

#include <deque>
#include <string>

#include "files/staged_file.h"

namespace mapper {

// The files a run writes, replaced as one set at its end: until the last of
// them is in place the old versions are kept aside, and a failure or an
// interruption at any point puts every one of them back as it was before
// the run. A file whose bytes would not change is left as it is.
class OutputBatch {
 public:
  StagedFile& Create(const std::string& name);
  // The file last created under this name, which is still being written.
  StagedFile& Named(const std::string& name);
  void CommitAll();

 private:
  std::deque<std::string> names_;
  std::deque<StagedFile> files_;
};

}  // namespace mapper
