#include "common/staged_file.h"

namespace mapper {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

StagedFile::StagedFile(const std::string& target)
    : name_(target),
      target_(ReplacementTarget(target)),
      file_(SystemFile::CreateBeside(target_, name_)) {
  buffer_.reserve(kBufferSize);
}

StagedFile::~StagedFile() {
  if (!committed_) file_.Discard();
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
  file_.MoveOver(target_);
  committed_ = true;
}

}  // namespace mapper
