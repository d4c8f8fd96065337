#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace mapper::testing {

// A temporary directory for a test's files; removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  // Every file in the directory and its bytes, to show that nothing changed.
  std::vector<std::pair<std::string, std::string>> Snapshot() const;
  // The time of last change of every file but links, to show that none was
  // written.
  std::vector<std::pair<std::string, std::filesystem::file_time_type>>
  WriteTimes() const;

 private:
  std::filesystem::path path_;
};

}  // namespace mapper::testing
