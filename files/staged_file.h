#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_access.h"
#include "format/byte_sink.h"

namespace mapper {

// A file written as a whole: the bytes go to a temporary file beside the
// target, which replaces the target only once complete. Until then, and
// after any failure, the target keeps what it held; the temporary file never
// outlives the object. A target whose bytes would not change is left as it
// is, untouched: the bytes are compared with it as they come, and the
// temporary file is made only at the first one that differs. A symbolic link is
// followed, so the file it points to is the one replaced, and a replaced file
// keeps its permissions, owner and group as far as the system lets the process
// give them. Failures are thrown as FileFailure.
class StagedFile final : public ByteSink {
 public:
  // Where the bytes wait: beside the target, to replace it, or in the
  // system's temporary directory, to be written into the target itself.
  enum class Place { kBeside, kElsewhere };

  explicit StagedFile(const std::string& target, Place place = Place::kBeside);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void Write(std::string_view bytes);
  // Sends what was written so far on its way to the disk, so that the
  // flush when completing has less to wait for.
  void StartFlush();
  // Completes the file, then Replace.
  void Commit();
  // Completing writes the file through to the disk. It is split from the
  // replacing, so that several files can all be complete before any of them
  // replaces its target, and in two halves, so that their flushes overlap:
  // the first writes the last bytes, gives the file the target's permissions
  // and starts its flush; the second waits until the file is on the disk.
  void StartCompleting();
  void FinishCompleting();
  // Takes the target's place; nothing where it is unchanged.
  void Replace();
  // The same, keeping the target's old version aside for PutBack (empty
  // when there was none); not for an unchanged file.
  std::string ReplaceKeepingOld();
  // Once completing has begun: whether the target already holds every byte.
  bool unchanged() const { return unchanged_; }
  // For a file staged elsewhere: writes `size` of its bytes from `offset` on
  // into the target at the same place, and through to the disk, unless the
  // target holds them already. An interruption waits until they are all
  // written.
  void WriteInto(std::uint64_t offset, std::uint64_t size);
  Place place() const { return place_; }
  const std::string& target() const { return target_; }
  const std::string& name() const { return name_; }

 private:
  void FlushBuffer();
  // Bytes after those passed so far: compared with the target's while they
  // match it, written once they do not.
  void PassOn(std::string_view bytes);
  // Once the bytes are on their way, the memory goes back for the next
  // file to use.
  void ReleaseBuffers();
  char* Scratch();
  void MakeFile();
  bool MatchesOld(std::string_view bytes);

  Place place_;
  std::string name_;  // as the user gave it, for messages
  std::string target_;
  std::optional<SystemFile> old_;   // the target, while every byte matches
  std::optional<SystemFile> file_;  // made at the first byte that differs
  std::string buffer_;
  // The target's bytes, read to compare or to copy, or the file's own.
  std::unique_ptr<char[]> scratch_;
  std::uint64_t passed_ = 0;            // bytes compared or written so far
  std::uint64_t flush_started_at_ = 0;  // of the bytes written
  bool unchanged_ = false;
  bool replaced_ = false;
};

}  // namespace mapper
