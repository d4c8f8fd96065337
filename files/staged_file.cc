#include "files/staged_file.h"

#include <algorithm>

#include "base/process.h"
#include "base/stop.h"

namespace mapper {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

}  // namespace

StagedFile::StagedFile(const std::string& target, Place place)
    : place_(place),
      name_(target),
      target_(ReplacementTarget(target)),
      file_(place == Place::kBeside ? SystemFile::CreateBeside(target_, name_)
                                    : SystemFile::CreateTemporary(name_)) {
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
  StartCompleting();
  FinishCompleting();
  Replace();
}

void StagedFile::StartFlush() {
  FlushBuffer();
  file_.StartFlush();
}

void StagedFile::StartCompleting() {
  FlushBuffer();
  file_.PrepareReplacementOf(target_);
}

void StagedFile::FinishCompleting() {
  file_.Flush();
  file_.Close();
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

void StagedFile::WriteInto(std::uint64_t offset, std::uint64_t size) {
  FlushBuffer();
  SystemFile target(target_, SystemFile::Access::kReadWrite);
  const InterruptionsDeferred whole_block;
  std::string piece(kBufferSize, '\0');
  for (std::uint64_t done = 0; done < size;) {
    const auto wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(size - done, kBufferSize));
    const std::size_t got = file_.ReadAt(offset + done, piece.data(), wanted);
    if (got < wanted) throw FileFailure{"read", name_, 0};
    target.WriteAt(offset + done, std::string_view(piece.data(), got));
    done += got;
  }
  target.Flush();
  target.Close();
}

}  // namespace mapper
