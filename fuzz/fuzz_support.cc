#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "common/file_access.h"

namespace mapper::fuzz {
namespace {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "mapper-fuzz-XXXXXX")
            .string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& ScratchPath() {
  static const ScratchDirectory directory;
  return directory.path();
}

}  // namespace

void ClearScratch() {
  for (const auto& entry : std::filesystem::directory_iterator(ScratchPath())) {
    std::filesystem::remove_all(entry.path());
  }
}

std::string ScratchFile(std::string_view name) {
  return (ScratchPath() / name).string();
}

std::string WriteScratchFile(std::string_view name, std::string_view bytes) {
  const std::string file = ScratchFile(name);
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + file);
  return file;
}

std::string ReadScratchFile(std::string_view name) {
  return ReadFileContents(ScratchFile(name));
}

void Fail(std::string_view what) {
  std::cerr << "*** " << what << "\n";
  std::abort();
}

void Fail(std::string_view what, const QuietConsole& quiet) {
  std::cerr << "--- screen:\n" << quiet.screen.str();
  Fail(what);
}

}  // namespace mapper::fuzz
