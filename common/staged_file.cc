/*
 * Gathers bytes in memory, passes them to a temporary file in large blocks, and moves that file
 * over the target once it is complete. Complete flushes what Write still holds back, so it has to
 * come before Replace.
 */
#include "common/staged_file.h"

namespace mapper {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

// target_ has to be resolved before file_, which is created beside it.
StagedFile::StagedFile(const std::string& target)
    : name_(target),
      target_(ReplacementTarget(target)),
      file_(SystemFile::CreateBeside(target_, name_)) {
  buffer_.reserve(kBufferSize);
}

StagedFile::~StagedFile() {
  if (!replaced_) file_.Discard();
}

void StagedFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) FlushBuffer();
}

void StagedFile::FlushBuffer() {
  file_.Write(buffer_);
  buffer_.clear();
}

void StagedFile::Commit() {
  Complete();
  Replace();
}

void StagedFile::Complete() {
  FlushBuffer();
  file_.CompleteReplacementOf(target_);
}

void StagedFile::Replace() {
  MoveFileOver(file_.path(), target_, name_);
  replaced_ = true;
}

std::string StagedFile::ReplaceKeepingOld() {
  std::string kept = MoveFileOverKeepingOld(file_.path(), target_, name_);
  replaced_ = true;
  return kept;
}

}  // namespace mapper
