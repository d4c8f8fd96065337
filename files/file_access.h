#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mapper {

// What a name stands for, after following symbolic links.
enum class FileKind { kAbsent, kRegular, kDirectory, kOther };

// Only "no such file" counts as absent: any other failure to look is thrown
// as a FileFailure, so that a file that exists is never taken for missing.
FileKind KindOf(const std::string& name);
// When the named file was last written, in the system's own ticks (only to
// compare with another file's); none where there is no such file.
std::optional<std::int64_t> LastWriteTime(const std::string& name);

// An open file of the operating system, closed on every way out. This class
// and the free functions after it are the file calls that differ between
// systems (file_access_linux.cc, file_access_windows.cc). Names are UTF-8;
// failures are thrown as FileFailure with the system's error number and the
// name the file is shown under, and an interruption of the run as
// Interrupted, before the next call to the system.
class SystemFile {
 public:
  enum class Access { kRead, kReadWrite };
  // The system's own handle of an open file: a descriptor or a HANDLE,
  // defined beside the calls that use it, and what closes it.
  struct Native;
  struct Closer {
    void operator()(Native* native) const;
  };
  using NativeHandle = std::unique_ptr<Native, Closer>;

  // Opens an existing regular file. A pipe or a device is never waited on:
  // it is refused.
  SystemFile(const std::string& name, Access access);
  // A new file for writing beside target, under a name no file had and that
  // fits the directory however long target's name is; failures show
  // shown_name.
  static SystemFile CreateBeside(const std::string& target,
                                 const std::string& shown_name);
  // The named file opened for a lock that stands for its name, made empty
  // where there is none; other users of the folder may open it too.
  static SystemFile OpenLockFile(const std::string& name);
  // A new file for reading and writing in the system's temporary directory,
  // without a name there, so that it never outlives the process; failures
  // show shown_name.
  static SystemFile CreateTemporary(const std::string& shown_name);
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;
  SystemFile(SystemFile&&) = default;

  // Up to size bytes from offset on; fewer only where the file ends.
  std::size_t ReadAt(std::uint64_t offset, char* data, std::size_t size);
  void Write(std::string_view bytes);
  void WriteAt(std::uint64_t offset, std::string_view bytes);
  // Writes the file's bytes through to the disk.
  void Flush();
  // Starts writing the file's bytes to the disk without waiting for them,
  // where the system can, so that the flushes of several files overlap;
  // Flush still waits until they are all there.
  void StartFlush();
  void Close();

  // Shared locks for runs that only read a file, an exclusive one for the
  // run that writes it.
  enum class Lock { kShared, kExclusive };
  // An advisory lock of that kind, released by the system when the process
  // ends however it ends; false when another process holds one that keeps
  // it out. Taking the other kind on a file already locked gives up the
  // first lock, also where it fails. Never waits, so that an interruption
  // is left to the next call.
  bool TryLock(Lock kind);
  // Whether `name` still names this file.
  bool IsNamedBy(const std::string& name) const;
  // Whether the two are one file, without looking up a name.
  bool SameFileAs(const SystemFile& other) const;
  // The number of names the file has in the file system.
  std::uint64_t LinkCount() const;
  // The number of bytes it holds.
  std::uint64_t Size() const;

  // For a file from CreateBeside, once written and before it replaces
  // target: gives it the target's permissions, owner and group (as far as
  // the process may set them; a new file's where there is no target) and
  // starts its flush; Flush and Close finish it. A target that is a
  // directory or another file that is not a regular one is refused, so that
  // it is never replaced.
  void PrepareReplacementOf(const std::string& target);
  // Closes the file if it is open and removes it.
  void Discard() noexcept;
  const std::string& path() const { return path_; }
  // The name its failures show.
  const std::string& shown_name() const { return shown_name_; }

 private:
  SystemFile(NativeHandle native, std::string shown_name, std::string path);
  NativeHandle native_;  // none once closed
  std::string shown_name_;
  std::string path_;
};

// Whether a new file can be made in the directory of the named file.
bool DirectoryTakesNewFiles(const std::string& name);

// Whether the process may put a new file in the named file's place: its
// folder takes new files, and where a folder lets only a file's owner
// remove it (a shared folder with the sticky bit), the process owns the
// file or the folder.
bool MayReplaceInFolder(const std::string& name);

// Stops a run before it writes anything where replacing the named file
// would fail or lose what the user protected: a symbolic link to nothing
// (a Refusal), a regular file the user may not write (the create's own
// failure, such as permission denied), or one that may be written but not
// replaced (a Refusal that says why). An absent name, and one that is not a
// regular file, which the replacement itself refuses, pass.
void CheckReplaceable(const std::string& name);

// Whether the name is a symbolic link to a file that does not exist.
bool IsLinkToNothing(const std::string& name);
// Throws the failure of `operation` (such as a create) where the user may
// not write the file, without opening it for writing, which a file watcher
// would take for a write.
void CheckWritable(const std::string& name, const char* operation);

// The folder a name is in, as the user would type it, without a separator
// at its end but at a root: "a" for "a/b", "." for a bare name.
std::string FolderOf(const std::string& name);
// A name in a folder: "a/b" for "a" and "b", the bare name in ".".
std::string NameIn(const std::string& folder, std::string_view name);

// The name from the root of its file system, as the current folder leads
// to it, without following links: "/home/ann/T.TBL" for "T.TBL" in
// /home/ann; on Windows with its drive or share ("C:\\maps\\T.TBL").
std::string AbsoluteName(const std::string& name);

// The file that writing `name` replaces: where a symbolic link points.
std::string ReplacementTarget(const std::string& name);

// Moves a completed file onto target in one step.
void MoveFileOver(const std::string& from, const std::string& target,
                  const std::string& shown_name);
// The same, keeping target's old version aside under a new name beside it,
// which is returned (empty when there was no target) for PutBack.
std::string MoveFileOverKeepingOld(const std::string& from,
                                   const std::string& target,
                                   const std::string& shown_name);
// Undoes MoveFileOverKeepingOld: the old version takes target's place again,
// or target is removed where there was none. False when that fails.
bool PutBack(const std::string& kept, const std::string& target) noexcept;
// Removes a file even while the run is being interrupted.
void RemoveFile(const std::string& name);
// The same, but false where the process may not remove it, such as another
// user's file in a shared folder with the sticky bit.
bool RemoveFileIfAllowed(const std::string& name);

// Makes the named folder, where the process's settings let others read it;
// false where there was one already. A name taken by anything else is the
// make's own failure.
bool MakeFolder(const std::string& name);
// The names in a folder, but "." and "..", in no order.
std::vector<std::string> NamesInFolder(const std::string& folder);
// Removes an empty folder even while the run is being interrupted; false
// where that fails, such as for a folder that is not empty.
bool RemoveEmptyFolder(const std::string& name) noexcept;

// What separates the folders of a name: "/", and on Windows "\\" too.
extern const std::string_view kNameSeparators;

// The name of a file beside target: a dot, as much of target's own name as
// fits the longest name a directory takes, then a dot and the given tail.
std::string SiblingName(const std::string& target, std::string_view separators,
                        std::string_view tail);

// Refuses the name unless it is a regular file that can be opened for
// reading: "File NAME was not found in current directory."
void CheckFilePresent(const std::string& name);
// The same, giving the file open for reading.
SystemFile OpenPresentFile(const std::string& name);

// The whole file; a failure is thrown as a FileFailure.
std::string ReadFileContents(SystemFile file);

// Whether the named file holds exactly these bytes: false where it is not a
// regular file or cannot be opened.
bool FileHolds(const std::string& name, std::string_view bytes);

}  // namespace mapper
