#include "common/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/stop.h"

namespace mapper {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

std::string ResolveLink(const std::string& name) {
  struct stat status {};
  if (lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    return name;
  }
  char resolved[PATH_MAX];
  return realpath(name.c_str(), resolved) ? std::string(resolved) : name;
}

mode_t ModeFor(const std::string& target) {
  struct stat status {};
  if (stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

StagedFile::StagedFile(const std::string& target)
    : name_(target), target_(ResolveLink(target)) {
  const std::size_t slash = target_.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  const std::string base =
      slash == std::string::npos ? target_ : target_.substr(slash + 1);
  temporary_ = directory + "." + base + ".XXXXXX";
  file_ = FileDescriptor(mkostemp(temporary_.data(), O_CLOEXEC));
  if (file_.get() < 0) {
    const int error = errno;
    temporary_.clear();
    throw FileFailure{"create", name_, error};
  }
  buffer_.reserve(kBufferSize);
}

StagedFile::~StagedFile() {
  if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

void StagedFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) FlushBuffer();
}

void StagedFile::FlushBuffer() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t put =
        write(file_.get(), buffer_.data() + done, buffer_.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw FileFailure{"write", name_, errno};
    }
    done += static_cast<std::size_t>(put);
  }
  buffer_.clear();
}

void StagedFile::Commit() {
  Complete();
  Replace();
}

void StagedFile::Complete() {
  FlushBuffer();
  if (fchmod(file_.get(), ModeFor(target_)) != 0 || fsync(file_.get()) != 0 ||
      close(file_.release()) != 0) {
    throw FileFailure{"write", name_, errno};
  }
}

void StagedFile::Replace() {
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    throw FileFailure{"replace", name_, errno};
  }
  committed_ = true;
}

}  // namespace mapper
