/*
 * Carries out the file calls with POSIX descriptors and turns failed opens, reads, writes and
 * renames into a FileFailure holding errno. A replacement runs in a fixed order: CreateBeside
 * makes a temporary file, Write fills it, CompleteReplacementOf sets its mode, syncs and closes
 * it, and MoveOver renames it onto the target. Discard is the way out when that chain breaks off.
 * A method that closes the file sets handle_ to -1, which keeps the destructor from closing it
 * again.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/file_access.h"
#include "common/stop.h"

namespace mapper {
namespace {

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// An existing target hands on its permission bits; a new one gets what the umask allows, such as
// 0644 under a mask of 022. umask can only be read by setting it, hence the second call that puts
// it back.
mode_t ModeFor(const std::string& target) {
  struct stat status {};
  if (stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int OpenExisting(const std::string& name, SystemFile::Access access) {
  const int descriptor = open(
      name.c_str(),
      (access == SystemFile::Access::kRead ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (descriptor < 0) throw FileFailure{"open", name, errno};
  return descriptor;
}

}  // namespace

SystemFile::SystemFile(const std::string& name, Access access)
    : SystemFile(OpenExisting(name, access), name, name) {}

SystemFile SystemFile::CreateBeside(const std::string& target,
                                    const std::string& shown_name) {
  // Past the file size limit a write then fails with EFBIG, which the run
  // reports, instead of a signal ending it without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::size_t slash = target.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  // For "maps/37.TER" this gives "maps/.37.TER.XXXXXX"; staying in the same directory keeps the
  // later rename within one file system.
  std::string path =
      target.substr(0, base) + "." + target.substr(base) + ".XXXXXX";
  const int descriptor = mkostemp(path.data(), O_CLOEXEC);
  if (descriptor < 0) throw FileFailure{"create", shown_name, errno};
  return SystemFile(descriptor, shown_name, path);
}

SystemFile::~SystemFile() {
  if (handle_ >= 0) close(Descriptor(handle_));
}

bool SystemFile::IsRegular() const {
  struct stat status {};
  return fstat(Descriptor(handle_), &status) == 0 && S_ISREG(status.st_mode);
}

std::size_t SystemFile::ReadAt(std::uint64_t offset, char* data,
                               std::size_t size) {
  std::size_t done = 0;
  // pread may return less than asked for, so the loop goes on until size is reached or a 0 marks
  // the end of the file.
  while (done < size) {
    const ssize_t got = pread(Descriptor(handle_), data + done, size - done,
                              static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileFailure{"read", shown_name_, errno};
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void SystemFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(Descriptor(handle_), bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw FileFailure{"write", shown_name_, errno};
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void SystemFile::Close() {
  if (close(Descriptor(std::exchange(handle_, -1))) != 0) {
    throw FileFailure{"close", shown_name_, errno};
  }
}

void SystemFile::CompleteReplacementOf(const std::string& target) {
  struct stat status {};
  if (stat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    throw FileFailure{"replace", shown_name_, EISDIR};
  }
  // The mode is set here because mkostemp creates the file as 0600. The chain stops at the first
  // failure, so errno belongs to the step that failed. Syncing now puts the data on disk before
  // MoveOver gives it the target's name.
  if (fchmod(Descriptor(handle_), ModeFor(target)) != 0 ||
      fsync(Descriptor(handle_)) != 0 ||
      close(Descriptor(std::exchange(handle_, -1))) != 0) {
    throw FileFailure{"write", shown_name_, errno};
  }
}

void SystemFile::MoveOver(const std::string& target) {
  if (rename(path_.c_str(), target.c_str()) != 0) {
    throw FileFailure{"replace", shown_name_, errno};
  }
}

void SystemFile::Discard() noexcept {
  if (handle_ >= 0) close(Descriptor(std::exchange(handle_, -1)));
  unlink(path_.c_str());
}

bool IsRegularFile(const std::string& name) {
  struct stat status {};
  return stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string ReplacementTarget(const std::string& name) {
  struct stat status {};
  if (lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    return name;
  }
  char resolved[PATH_MAX];
  return realpath(name.c_str(), resolved) ? std::string(resolved) : name;
}

std::string FileErrorMessage(int error_number) {
  return std::strerror(error_number);
}

}  // namespace mapper
