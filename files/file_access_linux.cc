#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "base/process.h"
#include "base/stop.h"
#include "files/file_access.h"

namespace mapper {

const std::string_view kNameSeparators = "/";

struct SystemFile::Native {
  int descriptor;
  // The file's device and number, once known: a descriptor stands for the
  // same file as long as it is open.
  std::optional<std::pair<dev_t, ino_t>> identity;
};

namespace {

// Calls the system again where a signal cut the call short, unless that
// signal interrupts the run.
template <typename Call>
auto Retrying(Call call) {
  for (;;) {
    ThrowIfInterrupted();
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// The same on the way out of an interrupted run, which must not stop there.
template <typename Call>
auto RetryingQuietly(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

SystemFile::NativeHandle Own(int descriptor) {
  return SystemFile::NativeHandle(new SystemFile::Native{descriptor, {}});
}

// The file holds its descriptor no more, whatever close says.
int CloseOf(SystemFile::NativeHandle& native) {
  const std::unique_ptr<SystemFile::Native> closing(native.release());
  return close(closing->descriptor);
}

bool NoSuchFile(int error) { return error == ENOENT || error == ENOTDIR; }

[[noreturn]] void ThrowErrno(const char* operation, const std::string& name) {
  throw FileFailure{operation, name, errno};
}

// A status, or nothing where there is no such file.
bool StatusOf(const std::string& name, struct stat& status) {
  if (Retrying([&] { return stat(name.c_str(), &status); }) == 0) return true;
  if (NoSuchFile(errno)) return false;
  ThrowErrno("check", name);
}

SystemFile::NativeHandle OpenExisting(const std::string& name,
                                      SystemFile::Access access) {
  // Non-blocking, so that a pipe or a device answers at once and is refused
  // below instead of being waited on.
  const int flags = (access == SystemFile::Access::kRead ? O_RDONLY : O_RDWR) |
                    O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const int descriptor = Retrying([&] { return open(name.c_str(), flags); });
  if (descriptor < 0) ThrowErrno("open", name);
  struct stat status {};
  if (Retrying([&] { return fstat(descriptor, &status); }) != 0) {
    const int error = errno;
    close(descriptor);
    throw FileFailure{"check", name, error};
  }
  if (!S_ISREG(status.st_mode)) {
    close(descriptor);
    throw Refusal{name + " is not a regular file."};
  }
  return SystemFile::NativeHandle(new SystemFile::Native{
      descriptor, std::pair(status.st_dev, status.st_ino)});
}

// Where target keeps its old version until a set of files is complete.
std::string NewNameBeside(const std::string& target, unsigned attempt) {
  constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  unsigned long long seed = static_cast<unsigned long long>(getpid()) * 7919 +
                            static_cast<unsigned long long>(attempt);
  std::string tail = "old";
  for (int k = 0; k < 6; ++k, seed /= 36) tail += kDigits[seed % 36];
  return SiblingName(target, "/", tail);
}

// Gives the file the owner and group of the one it replaces, as far as the
// process may: root any, another user a group of their own.
void TakeOwnerOf(int descriptor, const struct stat& old,
                 const std::string& name) {
  if (old.st_uid == geteuid() && old.st_gid == getegid()) return;
  if (Retrying([&] { return fchown(descriptor, old.st_uid, old.st_gid); }) ==
      0) {
    return;
  }
  if (errno != EPERM) ThrowErrno("write", name);
  if (Retrying([&] {
        return fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
      }) != 0 &&
      errno != EPERM) {
    ThrowErrno("write", name);
  }
}

}  // namespace

FileKind KindOf(const std::string& name) {
  struct stat status {};
  if (!StatusOf(name, status)) return FileKind::kAbsent;
  if (S_ISREG(status.st_mode)) return FileKind::kRegular;
  return S_ISDIR(status.st_mode) ? FileKind::kDirectory : FileKind::kOther;
}

std::optional<std::int64_t> LastWriteTime(const std::string& name) {
  struct stat status {};
  if (!StatusOf(name, status)) return std::nullopt;
  return std::int64_t{status.st_mtim.tv_sec} * 1000000000 +
         status.st_mtim.tv_nsec;
}

SystemFile::SystemFile(const std::string& name, Access access)
    : SystemFile(OpenExisting(name, access), name, name) {}

SystemFile SystemFile::CreateBeside(const std::string& target,
                                    const std::string& shown_name) {
  const std::string pattern = SiblingName(target, "/", "XXXXXX");
  std::string path;
  const int descriptor = Retrying([&] {
    path = pattern;
    return mkostemp(path.data(), O_CLOEXEC);
  });
  if (descriptor < 0) ThrowErrno("create", shown_name);
  return SystemFile(Own(descriptor), shown_name, path);
}

SystemFile SystemFile::OpenLockFile(const std::string& name) {
  // Read only, and readable by all, so that another user's run can lock it
  // too; a link in its place is never followed.
  const int descriptor = Retrying([&] {
    return open(name.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                0444);
  });
  if (descriptor < 0) ThrowErrno("create", name);
  return SystemFile(Own(descriptor), name, name);
}

SystemFile SystemFile::CreateTemporary(const std::string& shown_name) {
  const char* variable = std::getenv("TMPDIR");
  const bool from_variable = variable && *variable;
  const std::string directory = from_variable ? variable : "/tmp";
  // The failure names the folder, which is where the trouble is.
  const std::string place = directory + (from_variable ? " (from TMPDIR)" : "");
  // A file without a name, where the file system makes one; else one whose
  // name goes at once. Either way nothing is left behind.
  int descriptor = Retrying([&] {
    return open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  });
  if (descriptor >= 0) return SystemFile(Own(descriptor), shown_name, "");
  if (errno != EOPNOTSUPP && errno != EISDIR) {
    ThrowErrno("create a temporary file in", place);
  }
  std::string path;
  descriptor = Retrying([&] {
    path = directory + "/mapper-XXXXXX";
    return mkostemp(path.data(), O_CLOEXEC);
  });
  if (descriptor < 0) ThrowErrno("create a temporary file in", place);
  if (RetryingQuietly([&] { return unlink(path.c_str()); }) != 0) {
    const int error = errno;
    close(descriptor);
    throw FileFailure{"create", path, error};
  }
  return SystemFile(Own(descriptor), shown_name, "");
}

void SystemFile::Closer::operator()(Native* native) const {
  close(native->descriptor);
  delete native;
}

std::size_t SystemFile::ReadAt(std::uint64_t offset, char* data,
                               std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = Retrying([&] {
      return pread(native_->descriptor, data + done, size - done,
                   static_cast<off_t>(offset + done));
    });
    if (got < 0) ThrowErrno("read", shown_name_);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void SystemFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = Retrying(
        [&] { return write(native_->descriptor, bytes.data(), bytes.size()); });
    if (put < 0) ThrowErrno("write", shown_name_);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void SystemFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = Retrying([&] {
      return pwrite(native_->descriptor, bytes.data(), bytes.size(),
                    static_cast<off_t>(offset));
    });
    if (put < 0) ThrowErrno("write", shown_name_);
    bytes.remove_prefix(static_cast<std::size_t>(put));
    offset += static_cast<std::uint64_t>(put);
  }
}

void SystemFile::Flush() {
  if (Retrying([&] { return fsync(native_->descriptor); }) != 0) {
    ThrowErrno("write", shown_name_);
  }
}

void SystemFile::StartFlush() {
  // Only a head start for Flush, which does it all where the system or the
  // file system has no such call; any other failure is a failed write.
  if (Retrying([&] {
        return sync_file_range(native_->descriptor, 0, 0,
                               SYNC_FILE_RANGE_WRITE);
      }) != 0 &&
      errno != ENOSYS && errno != EINVAL && errno != ESPIPE) {
    ThrowErrno("write", shown_name_);
  }
}

// A close cut short by a signal has closed the file all the same.
void SystemFile::Close() {
  ThrowIfInterrupted();
  if (CloseOf(native_) != 0 && errno != EINTR) {
    ThrowErrno("close", shown_name_);
  }
}

bool SystemFile::TryLock(Lock kind) {
  const int operation = (kind == Lock::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  if (RetryingQuietly([&] { return flock(native_->descriptor, operation); }) ==
      0) {
    return true;
  }
  if (errno == EWOULDBLOCK) return false;
  ThrowErrno("lock", shown_name_);
}

namespace {

// The file's device and number, looked up once.
std::pair<dev_t, ino_t> IdentityOf(SystemFile::Native& native,
                                   const std::string& shown_name) {
  if (!native.identity) {
    struct stat mine {};
    if (Retrying([&] { return fstat(native.descriptor, &mine); }) != 0) {
      ThrowErrno("check", shown_name);
    }
    native.identity.emplace(mine.st_dev, mine.st_ino);
  }
  return *native.identity;
}

}  // namespace

bool SystemFile::IsNamedBy(const std::string& name) const {
  const auto identity = IdentityOf(*native_, shown_name_);
  struct stat named {};
  return StatusOf(name, named) &&
         std::pair(named.st_dev, named.st_ino) == identity;
}

bool SystemFile::SameFileAs(const SystemFile& other) const {
  return IdentityOf(*native_, shown_name_) ==
         IdentityOf(*other.native_, other.shown_name_);
}

std::uint64_t SystemFile::LinkCount() const {
  struct stat status {};
  if (Retrying([&] { return fstat(native_->descriptor, &status); }) != 0) {
    ThrowErrno("check", shown_name_);
  }
  return status.st_nlink;
}

std::uint64_t SystemFile::Size() const {
  struct stat status {};
  if (Retrying([&] { return fstat(native_->descriptor, &status); }) != 0) {
    ThrowErrno("check", shown_name_);
  }
  return static_cast<std::uint64_t>(status.st_size);
}

void SystemFile::PrepareReplacementOf(const std::string& target) {
  struct stat status {};
  const int descriptor = native_->descriptor;
  if (StatusOf(target, status)) {
    if (S_ISDIR(status.st_mode)) {
      throw FileFailure{"replace", shown_name_, EISDIR};
    }
    if (!S_ISREG(status.st_mode)) {
      throw Refusal{"Cannot replace " + shown_name_ +
                    ": it is not a regular file, so it is left as it is."};
    }
    TakeOwnerOf(descriptor, status, shown_name_);
  } else {
    status.st_mode = static_cast<mode_t>(NewFileMode());
  }
  // After the owner, which clears the set-user-ID bits.
  if (Retrying([&] { return fchmod(descriptor, status.st_mode & 07777); }) !=
      0) {
    ThrowErrno("write", shown_name_);
  }
  StartFlush();
}

void SystemFile::Discard() noexcept {
  native_.reset();
  if (!path_.empty()) RetryingQuietly([&] { return unlink(path_.c_str()); });
}

bool DirectoryTakesNewFiles(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "." : name.substr(0, slash + 1);
  if (Retrying([&] {
        return faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS);
      }) == 0) {
    return true;
  }
  if (errno == EACCES || errno == EPERM || errno == EROFS) return false;
  ThrowErrno("check", directory);
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

bool MayReplaceInFolder(const std::string& name) {
  if (!DirectoryTakesNewFiles(name)) return false;
  struct stat folder {
  }, file{};
  if (!StatusOf(FolderOf(name), folder) || !(folder.st_mode & S_ISVTX)) {
    return true;
  }
  const uid_t user = geteuid();
  return user == 0 || folder.st_uid == user || !StatusOf(name, file) ||
         file.st_uid == user;
}

bool IsLinkToNothing(const std::string& name) {
  struct stat link {
  }, status{};
  if (Retrying([&] { return lstat(name.c_str(), &link); }) != 0) {
    if (NoSuchFile(errno)) return false;
    ThrowErrno("check", name);
  }
  return S_ISLNK(link.st_mode) && !StatusOf(name, status);
}

void CheckWritable(const std::string& name, const char* operation) {
  if (Retrying([&] {
        return faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS);
      }) != 0) {
    ThrowErrno(errno == EACCES || errno == EROFS ? operation : "check", name);
  }
}

std::string ReplacementTarget(const std::string& name) {
  struct stat status {};
  if (Retrying([&] { return lstat(name.c_str(), &status); }) != 0) {
    if (NoSuchFile(errno)) return name;
    ThrowErrno("check", name);
  }
  if (!S_ISLNK(status.st_mode)) return name;
  // A buffer of the system's own longest path, which the fortified realpath
  // checks; no path a call can take is longer.
  char resolved[PATH_MAX];
  if (realpath(name.c_str(), resolved)) return resolved;
  // A link to nothing yet is replaced itself.
  if (errno == ENOENT) return name;
  ThrowErrno("check", name);
}

void MoveFileOver(const std::string& from, const std::string& target,
                  const std::string& shown_name) {
  if (Retrying([&] { return rename(from.c_str(), target.c_str()); }) != 0) {
    ThrowErrno("replace", shown_name);
  }
}

std::string MoveFileOverKeepingOld(const std::string& from,
                                   const std::string& target,
                                   const std::string& shown_name) {
  // The old version gets a second name, so that the target never goes
  // missing; a file system without hard links moves it aside instead.
  std::string kept;
  bool moved_aside = false;
  for (unsigned attempt = 0;; ++attempt) {
    kept = NewNameBeside(target, attempt);
    if (Retrying([&] { return link(target.c_str(), kept.c_str()); }) == 0) {
      break;
    }
    if (errno == EEXIST && attempt < 100) continue;
    if (NoSuchFile(errno)) {
      MoveFileOver(from, target, shown_name);
      return "";
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
      ThrowErrno("replace", shown_name);
    }
    if (Retrying([&] { return rename(target.c_str(), kept.c_str()); }) != 0) {
      ThrowErrno("replace", shown_name);
    }
    moved_aside = true;
    break;
  }
  if (Retrying([&] { return rename(from.c_str(), target.c_str()); }) != 0) {
    const int error = errno;
    if (moved_aside) {
      PutBack(kept, target);
    } else {
      RetryingQuietly([&] { return unlink(kept.c_str()); });
    }
    throw FileFailure{"replace", shown_name, error};
  }
  return kept;
}

bool PutBack(const std::string& kept, const std::string& target) noexcept {
  if (kept.empty()) {
    return RetryingQuietly([&] { return unlink(target.c_str()); }) == 0;
  }
  return RetryingQuietly(
             [&] { return rename(kept.c_str(), target.c_str()); }) == 0;
}

void RemoveFile(const std::string& name) {
  if (!RemoveFileIfAllowed(name)) ThrowErrno("remove", name);
}

bool RemoveFileIfAllowed(const std::string& name) {
  if (RetryingQuietly([&] { return unlink(name.c_str()); }) == 0 ||
      errno == ENOENT) {
    return true;
  }
  if (errno == EPERM || errno == EACCES) return false;
  ThrowErrno("remove", name);
}

std::string AbsoluteName(const std::string& name) {
  if (name.starts_with('/')) return name;
  ThrowIfInterrupted();
  const std::unique_ptr<char, void (*)(void*)> current(getcwd(nullptr, 0),
                                                       std::free);
  if (!current) ThrowErrno("find the current folder of", name);
  std::string absolute = current.get();
  if (!absolute.ends_with('/')) absolute += '/';
  return absolute + name;
}

bool MakeFolder(const std::string& name) {
  if (Retrying([&] { return mkdir(name.c_str(), 0777); }) == 0) return true;
  if (errno == EEXIST && KindOf(name) == FileKind::kDirectory) return false;
  ThrowErrno("make the folder", name);
}

std::vector<std::string> NamesInFolder(const std::string& folder) {
  const int descriptor = Retrying(
      [&] { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (descriptor < 0) ThrowErrno("read the folder", folder);
  // fdopendir looks at the descriptor with calls a signal may cut short.
  DIR* opened = nullptr;
  Retrying([&] {
    opened = fdopendir(descriptor);
    return opened != nullptr ? 0 : -1;
  });
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opened, closedir);
  if (!listing) {
    const int error = errno;
    close(descriptor);
    throw FileFailure{"read the folder", folder, error};
  }
  std::vector<std::string> names;
  for (;;) {
    ThrowIfInterrupted();
    errno = 0;
    const dirent* entry = readdir(listing.get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) ThrowErrno("read the folder", folder);
  return names;
}

bool RemoveEmptyFolder(const std::string& name) noexcept {
  return RetryingQuietly([&] { return rmdir(name.c_str()); }) == 0;
}

}  // namespace mapper
