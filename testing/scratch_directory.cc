/*
 * Gives a test a directory of its own under the system's temporary one for as long as the object
 * lives. A test compares the two sorted listings, of bytes and of write times, from before and
 * after a run; only the times show a file rewritten with the same bytes.
 */
#include "testing/scratch_directory.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "testing/fixtures.h"

namespace mapper::testing {

ScratchDirectory::ScratchDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "mapper-test-XXXXXX").string();
  // mkdtemp fills in the X's within the string itself, so the path is known only after it.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // A directory without its owner's write or search bits could not be emptied.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::Write(const std::string& name,
                             const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string ScratchDirectory::Read(const std::string& name) const {
  return FileBytes((path_ / name).string());
}

std::vector<std::pair<std::string, std::string>> ScratchDirectory::Snapshot()
    const {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    const std::string name = entry.path().filename().string();
    // A subdirectory is marked, not entered.
    files.emplace_back(name, entry.is_regular_file() ? Read(name) : "<dir>");
  }
  // The iterator's order is unspecified.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::pair<std::string, std::filesystem::file_time_type>>
ScratchDirectory::WriteTimes() const {
  std::vector<std::pair<std::string, std::filesystem::file_time_type>> times;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    // A link's target, where it is here, has an entry of its own.
    if (entry.is_symlink()) continue;
    times.emplace_back(entry.path().filename().string(),
                       entry.last_write_time());
  }
  std::sort(times.begin(), times.end());
  return times;
}

}  // namespace mapper::testing
