#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"

namespace mapper {

// An open file of the operating system, closed on every way out. This class
// and the three functions after it are the file calls that differ between
// systems (file_access_posix.cc, file_access_windows.cc). Names are UTF-8;
// failures are thrown as FileFailure with the system's error number and the
// name the file is shown under.
class SystemFile {
 public:
  enum class Access { kRead, kReadWrite };
  // Opens an existing file.
  SystemFile(const std::string& name, Access access);
  // A new file for writing in target's directory, under a name no file had,
  // to replace target later; failures show `shown_name`.
  static SystemFile CreateBeside(const std::string& target,
                                 const std::string& shown_name);
  ~SystemFile();
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;

  bool IsRegular() const;
  // Up to size bytes from offset on; fewer only where the file ends.
  std::size_t ReadAt(std::uint64_t offset, char* data, std::size_t size);
  void Write(std::string_view bytes);
  void Close();

  // For a file from CreateBeside. Refuses a directory as the target, so that
  // of a batch of files none replaces its target if one cannot; gives the
  // file the target's permissions, writes it through to the disk and closes
  // it.
  void CompleteReplacementOf(const std::string& target);
  // Takes target's place in one step.
  void MoveOver(const std::string& target);
  // Closes the file if it is open and removes it.
  void Discard() noexcept;

 private:
  SystemFile(std::intptr_t handle, std::string shown_name, std::string path);

  std::intptr_t handle_;  // a file descriptor or a handle; -1 when closed
  std::string shown_name_;
  std::string path_;
};

bool IsRegularFile(const std::string& name);

// The file that writing `name` replaces: where a symbolic link points.
std::string ReplacementTarget(const std::string& name);

// The system's text for the error number of a file failure.
std::string FileErrorMessage(int error_number);

// Stops the run, exit status 1, unless the name is a regular file that can be
// opened for reading.
void CheckFilePresent(Console& console, const std::string& name);

// The whole file; a failure is thrown as a FileFailure.
std::string ReadFileContents(const std::string& name);

}  // namespace mapper
