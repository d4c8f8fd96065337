/*
 * Gives the harnesses their scratch files and their way to report a failure. The file helpers
 * build every name on one directory, which is made at the first call and shared for the rest of
 * the process.
 */
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "files/file_access.h"
#include "testing/scratch_directory.h"

namespace mapper::fuzz {
namespace {

const std::filesystem::path& ScratchPath() {
  static const testing::ScratchDirectory directory;
  return directory.path();
}

}  // namespace

void ClearScratch() {
  // Empties the directory but keeps it, because ScratchPath() makes it only once.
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
  // The flush brings out a failed open or write here, before the name is handed on.
  if (!out.flush()) throw std::runtime_error("cannot write " + file);
  return file;
}

std::string ReadScratchFile(std::string_view name) {
  return ReadFileContents(
      SystemFile(ScratchFile(name), SystemFile::Access::kRead));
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
