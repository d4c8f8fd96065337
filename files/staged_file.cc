#include "files/staged_file.h"

#include <algorithm>
#include <cstring>

#include "base/process.h"
#include "base/stop.h"

namespace mapper {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
// A large file's bytes go on their way to the disk while the rest are still
// made, so that its flush at the end has only the last of them to wait for.
constexpr std::uint64_t kFlushAhead = 4 << 20;

}  // namespace

StagedFile::StagedFile(const std::string& target, Place place)
    : place_(place), name_(target), target_(ReplacementTarget(target)) {
  // While the new bytes are the target's, nothing is made: a target whose
  // bytes would not change is left as it is. One that cannot be read is
  // only replaced.
  if (KindOf(target_) == FileKind::kRegular) {
    try {
      old_.emplace(target_, SystemFile::Access::kRead);
    } catch (const Stop&) {
    }
  }
  if (!old_) MakeFile();
}

StagedFile::~StagedFile() {
  if (file_ && !replaced_) file_->Discard();
}

void StagedFile::MakeFile() {
  file_.emplace(place_ == Place::kBeside
                    ? SystemFile::CreateBeside(target_, name_)
                    : SystemFile::CreateTemporary(name_));
  // The bytes so far, which are the target's own.
  for (std::uint64_t done = 0; old_ && done < passed_;) {
    const auto wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(passed_ - done, kBufferSize));
    if (old_->ReadAt(done, Scratch(), wanted) < wanted) {
      throw FileFailure{"read", name_, 0};
    }
    file_->Write(std::string_view(scratch_.get(), wanted));
    done += wanted;
  }
  old_.reset();
}

char* StagedFile::Scratch() {
  if (!scratch_) scratch_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  return scratch_.get();
}

void StagedFile::ReleaseBuffers() {
  buffer_ = std::string();
  scratch_.reset();
}

bool StagedFile::MatchesOld(std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t wanted = std::min(bytes.size() - done, kBufferSize);
    if (old_->ReadAt(passed_ + done, Scratch(), wanted) < wanted ||
        std::memcmp(scratch_.get(), bytes.data() + done, wanted) != 0) {
      return false;
    }
    done += wanted;
  }
  return true;
}

void StagedFile::Write(std::string_view bytes) {
  // A writer's own full buffer goes on as it is, not copied into this one.
  if (buffer_.empty() && bytes.size() >= kBufferSize) return PassOn(bytes);
  if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) FlushBuffer();
}

void StagedFile::FlushBuffer() {
  PassOn(buffer_);
  buffer_.clear();
}

void StagedFile::PassOn(std::string_view bytes) {
  if (old_ && !MatchesOld(bytes)) MakeFile();
  if (file_) file_->Write(bytes);
  passed_ += bytes.size();
  if (file_ && passed_ - flush_started_at_ >= kFlushAhead) {
    file_->StartFlush();
    flush_started_at_ = passed_;
  }
}

void StagedFile::Commit() {
  StartCompleting();
  FinishCompleting();
  Replace();
}

void StagedFile::StartFlush() {
  FlushBuffer();
  ReleaseBuffers();
  if (file_) file_->StartFlush();
}

void StagedFile::StartCompleting() {
  FlushBuffer();
  ReleaseBuffers();
  if (old_) {
    char more;
    if (old_->ReadAt(passed_, &more, 1) == 0) {
      unchanged_ = true;
      return;
    }
    MakeFile();
  }
  file_->PrepareReplacementOf(target_);
}

void StagedFile::FinishCompleting() {
  if (unchanged_) return;
  file_->Flush();
  file_->Close();
}

void StagedFile::Replace() {
  if (!unchanged_) MoveFileOver(file_->path(), target_, name_);
  replaced_ = true;
}

std::string StagedFile::ReplaceKeepingOld() {
  std::string kept = MoveFileOverKeepingOld(file_->path(), target_, name_);
  replaced_ = true;
  return kept;
}

void StagedFile::WriteInto(std::uint64_t offset, std::uint64_t size) {
  FlushBuffer();
  // Every byte so far is the target's own: the block would not change.
  if (old_ && passed_ >= offset + size) return;
  if (old_) MakeFile();
  SystemFile target(target_, SystemFile::Access::kReadWrite);
  const InterruptionsDeferred whole_block;
  for (std::uint64_t done = 0; done < size;) {
    const auto wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(size - done, kBufferSize));
    const std::size_t got = file_->ReadAt(offset + done, Scratch(), wanted);
    if (got < wanted) throw FileFailure{"read", name_, 0};
    target.WriteAt(offset + done, std::string_view(scratch_.get(), got));
    done += got;
  }
  target.Flush();
  target.Close();
}

}  // namespace mapper
