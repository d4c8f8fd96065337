#pragma once

#include <string>
#include <string_view>

#include "common/byte_sink.h"
#include "common/file_access.h"

namespace mapper {

// A file written as a whole: the bytes go to a temporary file beside the
// target, which replaces the target only on Commit. Until then, and after any
// failure, the target keeps what it held; the temporary file never outlives
// the object. Where the system has them, a symbolic link is followed, so the
// file it points to is the one replaced, and a replaced file keeps its
// permission bits.
// Failures are thrown as FileFailure.
class StagedFile final : public ByteSink {
 public:
  explicit StagedFile(const std::string& target);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void Write(std::string_view bytes);
  // Complete, then Replace; split so that several files can all be complete
  // before any of them replaces its target.
  void Commit();
  void Complete();
  void Replace();

 private:
  void FlushBuffer();

  std::string name_;  // as the user gave it, for messages
  std::string target_;
  SystemFile file_;
  std::string buffer_;
  bool committed_ = false;
};

}  // namespace mapper
