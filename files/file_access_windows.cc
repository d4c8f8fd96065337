/*
 * Carries out file and folder work through Win32 calls, converting names to UTF-16 on the way in.
 * System errors become FileFailure with the GetLastError code, while a name of the wrong kind gets
 * a Refusal. To replace a file, CreateBeside makes a new one in the target's folder,
 * PrepareReplacementOf checks the target, and after Close one of the MoveFileOver functions puts
 * it in place. PutBack can undo the move that kept the old version. The error code lasts only
 * until another system call, so it is read straight after the call that failed.
 */
#include <windows.h>

#include <algorithm>
#include <utility>

#include "base/process.h"
#include "base/stop.h"
#include "base/windows_text.h"
#include "files/file_access.h"

namespace mapper {

// Windows takes either character between the parts of a path.
const std::string_view kNameSeparators = "/\\";

struct SystemFile::Native {
  HANDLE handle;
};

namespace {

// From here on the Closer closes the handle, so the caller must not.
SystemFile::NativeHandle Own(HANDLE handle) {
  return SystemFile::NativeHandle(new SystemFile::Native{handle});
}

// The file holds its handle no more, whatever CloseHandle says.
BOOL CloseOf(SystemFile::NativeHandle& native) {
  // Released first, so that the Closer does not close the same handle again: by then its number
  // could belong to another open file.
  const std::unique_ptr<SystemFile::Native> closing(native.release());
  return CloseHandle(closing->handle);
}

// Others may read, write, rename and remove an open file, as on POSIX
// systems.
constexpr DWORD kShareAll =
    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The most ReadFile and WriteFile move in one call.
constexpr std::size_t kMostPerCall = 1 << 30;

// Names held by files that earlier runs left behind are skipped, up to this
// many.
constexpr unsigned kMostNameTries = 1000;

// The byte that the run lock covers: far beyond any mission file's end, so
// that the lock never stands in the way of reading or writing the file.
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

int LastError() { return static_cast<int>(GetLastError()); }

// Windows gives the first code where the last part of the name is missing and the second where a
// folder on the way to it is. Both count as absent.
bool NoSuchFile(int error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Takes the error before anything else can change it.
[[noreturn]] void ThrowLastError(const char* operation,
                                 const std::string& name) {
  const int error = LastError();
  throw FileFailure{operation, name, error};
}

// Failure is left to the caller: INVALID_HANDLE_VALUE comes back, and the reason stays in
// GetLastError until the next system call.
HANDLE OpenFile(const std::string& name, DWORD access, DWORD disposition) {
  ThrowIfInterrupted();
  return CreateFileW(Utf16(name).c_str(), access, kShareAll, nullptr,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE OpenExisting(const std::string& name, SystemFile::Access access) {
  // An absent name fails this test too and gets the same Refusal, so a caller that wants another
  // message has to look first.
  if (KindOf(name) != FileKind::kRegular) {
    throw Refusal{name + " is not a regular file."};
  }
  const HANDLE file = OpenFile(name,
                               access == SystemFile::Access::kRead
                                   ? GENERIC_READ
                                   : GENERIC_READ | GENERIC_WRITE,
                               OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) ThrowLastError("open", name);
  // The name was judged before the file was opened; this judges what was really opened, which
  // could be a pipe or a console. Nothing owns the handle yet, hence the CloseHandle by hand.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    throw Refusal{name + " is not a regular file."};
  }
  return file;
}

bool Identify(HANDLE file, BY_HANDLE_FILE_INFORMATION& information) {
  return GetFileInformationByHandle(file, &information) != 0;
}

}  // namespace

FileKind KindOf(const std::string& name) {
  ThrowIfInterrupted();
  const DWORD attributes = GetFileAttributesW(Utf16(name).c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so it must be ruled out before the bit tests below,
  // or a missing name would pass for a directory.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (NoSuchFile(LastError())) return FileKind::kAbsent;
    ThrowLastError("check", name);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::kDirectory;
  return attributes & FILE_ATTRIBUTE_DEVICE ? FileKind::kOther
                                            : FileKind::kRegular;
}

std::optional<std::int64_t> LastWriteTime(const std::string& name) {
  ThrowIfInterrupted();
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Utf16(name).c_str(), GetFileExInfoStandard,
                            &data)) {
    if (NoSuchFile(LastError())) return std::nullopt;
    ThrowLastError("check", name);
  }
  // The two halves make one count of 100-nanosecond steps: high 1 and low 5 give 4294967301. The
  // high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
  return static_cast<std::int64_t>(
      (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
      data.ftLastWriteTime.dwLowDateTime);
}

// The first name is for messages, the second is the path that Discard deletes. For an existing
// file they are the same.
SystemFile::SystemFile(const std::string& name, Access access)
    : SystemFile(Own(OpenExisting(name, access)), name, name) {}

// For the target game/M.DAT in process 4120 the first try is game/.M.DAT.4120.1. The file lies in
// the target's folder, so moving it over the target later stays on one volume. Messages give
// shown_name, not this passing name.
SystemFile SystemFile::CreateBeside(const std::string& target,
                                    const std::string& shown_name) {
  const std::string process = std::to_string(GetCurrentProcessId());
  for (unsigned tries = 1;; ++tries) {
    const std::string path =
        SiblingName(target, "/\\", process + "." + std::to_string(tries));
    // CREATE_NEW tests for the name and takes it in one step, so two runs cannot end up with the
    // same file.
    const HANDLE file = OpenFile(path, GENERIC_WRITE, CREATE_NEW);
    const int error = LastError();
    if (file != INVALID_HANDLE_VALUE) {
      return SystemFile(Own(file), shown_name, path);
    }
    // Another number helps only against a taken name. Other errors end the search at once, and so
    // does the thousandth taken name.
    if (error != ERROR_FILE_EXISTS || tries == kMostNameTries) {
      throw FileFailure{"create", shown_name, error};
    }
  }
}

SystemFile SystemFile::OpenLockFile(const std::string& name) {
  // OPEN_ALWAYS takes the file whether or not it exists and leaves its contents alone. Read access
  // is enough for LockFileEx.
  const HANDLE file = OpenFile(name, GENERIC_READ, OPEN_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) ThrowLastError("create", name);
  return SystemFile(Own(file), name, name);
}

SystemFile SystemFile::CreateTemporary(const std::string& shown_name) {
  ThrowIfInterrupted();
  wchar_t directory[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, directory);
  if (length == 0 || length > MAX_PATH) {
    ThrowLastError("find the temporary folder for", shown_name);
  }
  // The failure names the folder, which is where the trouble is.
  const std::string place = Utf8(std::wstring_view(directory, length));
  // The folder from GetTempPathW ends in a backslash, so the file name can follow directly:
  // mapper-4120.1 for the first try of process 4120.
  const std::wstring stem = std::wstring(directory, length) + L"mapper-" +
                            std::to_wstring(GetCurrentProcessId()) + L".";
  for (unsigned tries = 1;; ++tries) {
    // Gone once closed, however the process ends.
    const HANDLE file = CreateFileW(
        (stem + std::to_wstring(tries)).c_str(), GENERIC_READ | GENERIC_WRITE,
        kShareAll, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    const int error = LastError();
    if (file != INVALID_HANDLE_VALUE) {
      // With an empty path Discard has nothing to delete; closing the handle already removes the
      // file.
      return SystemFile(Own(file), shown_name, "");
    }
    if (error != ERROR_FILE_EXISTS || tries == kMostNameTries) {
      throw FileFailure{"create a temporary file in", place, error};
    }
  }
}

// Runs when a file is dropped without Close. A failing CloseHandle goes unreported here, so a
// caller that must know whether closing worked calls Close.
void SystemFile::Closer::operator()(Native* native) const {
  CloseHandle(native->handle);
  delete native;
}

// Goes on until size bytes are in or the file ends, so a result below size means the end of the
// file. A request for 3 GB takes three calls of 1 GB.
std::size_t SystemFile::ReadAt(std::uint64_t offset, char* data,
                               std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ThrowIfInterrupted();
    OVERLAPPED position{};
    // The position is passed in two 32-bit halves: 0x100000005 becomes Offset 5 and OffsetHigh 1.
    position.Offset = static_cast<DWORD>(offset + done);
    position.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
    DWORD got = 0;
    if (!ReadFile(native_->handle, data + done,
                  static_cast<DWORD>(std::min(size - done, kMostPerCall)), &got,
                  &position)) {
      // With a position given, reading at the end of the file fails with this code instead of
      // succeeding with 0 bytes. Both endings are handled.
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      ThrowLastError("read", shown_name_);
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

// Writes where the file pointer stands and moves it on. ReadAt and WriteAt move the same pointer,
// so a Write after one of them continues where that one stopped.
void SystemFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ThrowIfInterrupted();
    DWORD put = 0;
    if (!WriteFile(native_->handle, bytes.data(),
                   static_cast<DWORD>(std::min(bytes.size(), kMostPerCall)),
                   &put, nullptr)) {
      ThrowLastError("write", shown_name_);
    }
    // One call may take less than was offered; the rest goes round again.
    bytes.remove_prefix(put);
  }
}

void SystemFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  while (!bytes.empty()) {
    ThrowIfInterrupted();
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD put = 0;
    if (!WriteFile(native_->handle, bytes.data(),
                   static_cast<DWORD>(std::min(bytes.size(), kMostPerCall)),
                   &put, &position)) {
      ThrowLastError("write", shown_name_);
    }
    bytes.remove_prefix(put);
    // Keeps the offset in step with the bytes left. Without it the next round would write over
    // what this one put down.
    offset += put;
  }
}

void SystemFile::Flush() {
  ThrowIfInterrupted();
  // Waits until the system has handed the file's data to the disk. A failure counts as a failed
  // write, since bytes that Write accepted may not have got there.
  if (!FlushFileBuffers(native_->handle)) ThrowLastError("write", shown_name_);
}

// Windows has no call that starts a flush without waiting for it:
// FlushFileBuffers in Flush does all of it.
void SystemFile::StartFlush() {}

// The last use of the handle: native_ is empty afterwards, even when closing fails. An
// interruption is thrown before that, and the handle then stays with the Closer.
void SystemFile::Close() {
  ThrowIfInterrupted();
  if (!CloseOf(native_)) {
    ThrowLastError("close", shown_name_);
  }
}

// Locks a single byte and does not wait. False means that another handle holds a lock in the way;
// this file then has no lock at all, as its former one is given up before the new one is tried.
bool SystemFile::TryLock(Lock kind) {
  OVERLAPPED position{};
  position.OffsetHigh = kLockOffsetHigh;
  // Windows keeps a lock of the other kind beside the new one instead of
  // turning it into that: it goes first, where there is one.
  UnlockFileEx(native_->handle, 0, 1, 0, &position);
  const DWORD flags = (kind == Lock::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) |
                      LOCKFILE_FAIL_IMMEDIATELY;
  if (LockFileEx(native_->handle, flags, 0, 1, 0, &position)) return true;
  // The one failure that is an answer; other errors are thrown.
  if (GetLastError() == ERROR_LOCK_VIOLATION) return false;
  ThrowLastError("lock", shown_name_);
}

bool SystemFile::IsNamedBy(const std::string& name) const {
  BY_HANDLE_FILE_INFORMATION mine{}, named{};
  if (!Identify(native_->handle, mine)) ThrowLastError("check", shown_name_);
  // Access 0 is enough to ask about a file, and works where reading it is not permitted.
  const HANDLE other = OpenFile(name, 0, OPEN_EXISTING);
  if (other == INVALID_HANDLE_VALUE) {
    if (NoSuchFile(LastError())) return false;
    ThrowLastError("check", name);
  }
  const bool identified = Identify(other, named);
  CloseHandle(other);
  if (!identified) ThrowLastError("check", name);
  // An index is unique only within its volume, so the serial number has to match as well.
  return mine.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
         mine.nFileIndexHigh == named.nFileIndexHigh &&
         mine.nFileIndexLow == named.nFileIndexLow;
}

// Compares what is open rather than the names, so two hard links to one file count as the same.
bool SystemFile::SameFileAs(const SystemFile& other) const {
  BY_HANDLE_FILE_INFORMATION mine{}, theirs{};
  if (!Identify(native_->handle, mine)) ThrowLastError("check", shown_name_);
  if (!Identify(other.native_->handle, theirs)) {
    ThrowLastError("check", other.shown_name_);
  }
  return mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
         mine.nFileIndexHigh == theirs.nFileIndexHigh &&
         mine.nFileIndexLow == theirs.nFileIndexLow;
}

std::uint64_t SystemFile::LinkCount() const {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!Identify(native_->handle, information)) {
    ThrowLastError("check", shown_name_);
  }
  // Above 1 where other hard links lead to the same file.
  return information.nNumberOfLinks;
}

// Asked of the system on each call, so it follows a file that grows or shrinks while open.
std::uint64_t SystemFile::Size() const {
  ThrowIfInterrupted();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(native_->handle, &size)) {
    ThrowLastError("check", shown_name_);
  }
  return static_cast<std::uint64_t>(size.QuadPart);
}

// Attributes and permissions come from the target when it replaces it
// (ReplaceFileW); nothing to give the file here.
void SystemFile::PrepareReplacementOf(const std::string& target) {
  // An absent target and a regular file go through; these are the two cases that MoveOnto tells
  // apart.
  switch (KindOf(target)) {
    case FileKind::kDirectory:
      // What moving the file over the directory would report.
      throw FileFailure{"replace", shown_name_, ERROR_ACCESS_DENIED};
    case FileKind::kOther:
      throw Refusal{"Cannot replace " + shown_name_ +
                    ": it is not a regular file, so it is left as it is."};
    case FileKind::kAbsent:
    case FileKind::kRegular:
      break;
  }
  StartFlush();
}

void SystemFile::Discard() noexcept {
  // Closed before deleting, since a deleted file's name can linger while a handle is open. After
  // Close there is no handle left and this does nothing.
  native_.reset();
  if (!path_.empty()) DeleteFileW(Utf16(path_).c_str());
}

// Takes the name of a file in the directory, not of the directory itself. Permissions are tried
// out rather than worked out: for game/M.DAT process 4120 creates game/.M.DAT.probe4120, which
// vanishes when its handle is closed.
bool DirectoryTakesNewFiles(const std::string& name) {
  const std::string probe =
      SiblingName(name, "/\\", "probe" + std::to_string(GetCurrentProcessId()));
  ThrowIfInterrupted();
  const HANDLE file =
      CreateFileW(Utf16(probe).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                  CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return true;
  }
  if (GetLastError() == ERROR_ACCESS_DENIED) return false;
  ThrowLastError("check", name);
}

// Gives "game" for game/M.DAT and "." for plain M.DAT.
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  // The root of a drive or of the current one keeps its separator.
  const bool root = slash == 0 || name[slash - 1] == ':';
  return name.substr(0, root ? slash + 1 : slash);
}

// No folder lets only a file's owner replace it.
bool MayReplaceInFolder(const std::string& name) {
  return DirectoryTakesNewFiles(name);
}

// Links are rare on Windows and need rights to make; one to nothing is
// refused where it is opened.
bool IsLinkToNothing(const std::string&) { return false; }

// Looks at the read-only attribute alone. Missing rights show when the file is opened or replaced.
void CheckWritable(const std::string& name, const char* operation) {
  ThrowIfInterrupted();
  const DWORD attributes = GetFileAttributesW(Utf16(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) ThrowLastError("check", name);
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    throw FileFailure{operation, name, ERROR_ACCESS_DENIED};
  }
}

// A link is replaced itself: links are rare on Windows and need rights to make.
std::string ReplacementTarget(const std::string& name) { return name; }

namespace {

// ReplaceFileW wants whole paths.
std::wstring FullPath(const std::string& name) {
  const std::wstring wide = Utf16(name);
  // With no buffer the call returns the size needed, terminating zero included; with one, the
  // length without it. For C:\game\M.DAT that is 14 and then 13, so the second resize drops the
  // zero.
  std::wstring full(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
  full.resize(GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()),
                               full.data(), nullptr));
  return full;
}

// ReplaceFileW keeps the target's attributes, ACLs and creation time, which
// a plain move would drop; a target that is not there yet is moved to. The
// old version goes to `kept` where one is named.
void MoveOnto(const std::string& from, const std::string& target,
              bool target_exists, const std::string& kept,
              const std::string& shown_name) {
  const std::wstring wide_target = FullPath(target);
  const std::wstring wide_from = FullPath(from);
  const std::wstring wide_kept = kept.empty() ? L"" : FullPath(kept);
  // The plain move is not told to replace, so it fails if a target has turned up since the caller
  // looked. In ReplaceFileW, attributes or ACLs that cannot be carried over do not stop the
  // replacement.
  const bool moved =
      !target_exists
          ? MoveFileExW(wide_from.c_str(), wide_target.c_str(),
                        MOVEFILE_WRITE_THROUGH)
          : ReplaceFileW(wide_target.c_str(), wide_from.c_str(),
                         kept.empty() ? nullptr : wide_kept.c_str(),
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
  if (!moved) ThrowLastError("replace", shown_name);
}

}  // namespace

void MoveFileOver(const std::string& from, const std::string& target,
                  const std::string& shown_name) {
  MoveOnto(from, target, KindOf(target) != FileKind::kAbsent, "", shown_name);
}

// Returns the name that the old version now has, or an empty one where there was no target.
// PutBack takes either as it is.
std::string MoveFileOverKeepingOld(const std::string& from,
                                   const std::string& target,
                                   const std::string& shown_name) {
  if (KindOf(target) == FileKind::kAbsent) {
    MoveOnto(from, target, false, "", shown_name);
    return "";
  }
  const std::string process = std::to_string(GetCurrentProcessId());
  for (unsigned tries = 1;; ++tries) {
    const std::string kept = SiblingName(
        target, "/\\", "old" + process + "." + std::to_string(tries));
    // ReplaceFileW would overwrite a file that already has the kept name, so a free one is looked
    // for first.
    if (KindOf(kept) == FileKind::kAbsent) {
      MoveOnto(from, target, true, kept, shown_name);
      return kept;
    }
    if (tries == kMostNameTries) {
      throw FileFailure{"replace", shown_name, ERROR_FILE_EXISTS};
    }
  }
}

bool PutBack(const std::string& kept, const std::string& target) noexcept {
  // No kept name means that the target did not exist before, so undoing the move is deleting it.
  if (kept.empty()) return DeleteFileW(Utf16(target).c_str()) != 0;
  return MoveFileExW(Utf16(kept).c_str(), Utf16(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveFile(const std::string& name) {
  if (!RemoveFileIfAllowed(name)) {
    throw FileFailure{"remove", name, ERROR_ACCESS_DENIED};
  }
}

// A file that is already gone counts as removed. False stands for a denial, which Windows also
// gives for read-only files and for folders; RemoveFile turns it into an exception.
bool RemoveFileIfAllowed(const std::string& name) {
  if (DeleteFileW(Utf16(name).c_str()) || NoSuchFile(LastError())) return true;
  if (GetLastError() == ERROR_ACCESS_DENIED) return false;
  ThrowLastError("remove", name);
}

std::string AbsoluteName(const std::string& name) {
  ThrowIfInterrupted();
  const std::wstring wide = Utf16(name);
  std::wstring absolute(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetFullPathNameW(wide.c_str(), static_cast<DWORD>(absolute.size()),
                         absolute.data(), nullptr);
    if (size == 0) ThrowLastError("find the current folder of", name);
    // A path of 259 characters fits the first buffer of 260 with its zero. One of 260 makes the
    // call return 261, and the next round, with that size, returns 260.
    if (size < absolute.size()) {
      absolute.resize(size);
      return Utf8(absolute);
    }
    // Too small: size is what it takes, with the terminating zero.
    absolute.resize(size);
  }
}

bool MakeFolder(const std::string& name) {
  // Creating without looking first lets the system decide who made the folder: of two runs at
  // once, one gets true.
  if (CreateDirectoryW(Utf16(name).c_str(), nullptr)) return true;
  // A file of that name gives the same error, so the kind is checked before the name passes as a
  // folder already there.
  if (GetLastError() == ERROR_ALREADY_EXISTS &&
      KindOf(name) == FileKind::kDirectory) {
    return false;
  }
  ThrowLastError("make the folder", name);
}

std::vector<std::string> NamesInFolder(const std::string& folder) {
  ThrowIfInterrupted();
  WIN32_FIND_DATAW found;
  const HANDLE search =
      FindFirstFileExW(Utf16(folder + "\\*").c_str(), FindExInfoBasic, &found,
                       FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) ThrowLastError("read the folder", folder);
  // A search handle must go to FindClose, not CloseHandle. Held this way, it is also closed when
  // building the list throws.
  const std::unique_ptr<void, BOOL (*)(HANDLE)> closing(search, FindClose);
  std::vector<std::string> names;
  do {
    const std::wstring_view name = found.cFileName;
    // Windows lists the folder itself and its parent among the entries.
    if (name != L"." && name != L"..") names.push_back(Utf8(name));
  } while (FindNextFileW(search, &found));
  // FindNextFileW returns false both at the end and on failure; without this test a broken listing
  // would pass for a complete one.
  if (GetLastError() != ERROR_NO_MORE_FILES) {
    ThrowLastError("read the folder", folder);
  }
  return names;
}

bool RemoveEmptyFolder(const std::string& name) noexcept {
  try {
    // Windows refuses to remove a folder with anything in it, so no check is needed first.
    return RemoveDirectoryW(Utf16(name).c_str()) != 0;
  } catch (...) {
    return false;  // a name Windows' UTF-16 cannot hold, or no memory
  }
}

}  // namespace mapper
