/*
 * Opens files through SystemFile to answer two questions that need no system-specific code:
 * whether a name is a readable regular file, and what a file holds.
 */
#include "common/file_access.h"

#include <utility>

#include "common/stop.h"

namespace mapper {

SystemFile::SystemFile(std::intptr_t handle, std::string shown_name,
                       std::string path)
    : handle_(handle),
      shown_name_(std::move(shown_name)),
      path_(std::move(path)) {}

void CheckFilePresent(Console& console, const std::string& name) {
  try {
    if (SystemFile(name, SystemFile::Access::kRead).IsRegular()) return;
  } catch (const FileFailure&) {
  }
  StopWithError(console,
                "File " + name + " was not found in current directory.");
}

std::string ReadFileContents(const std::string& name) {
  SystemFile file(name, SystemFile::Access::kRead);
  std::string contents;
  char buffer[65536];
  for (;;) {
    const std::size_t got = file.ReadAt(contents.size(), buffer, sizeof buffer);
    contents.append(buffer, got);
    // A short read marks the end, so a file of exactly 65536 bytes takes a second read, which
    // returns 0.
    if (got < sizeof buffer) return contents;
  }
}

}  // namespace mapper
