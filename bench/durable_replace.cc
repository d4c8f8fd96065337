// What replacing files safely costs on a disk, with nothing else done:
// each named file is replaced by a copy of its own bytes as the programs
// replace theirs. Every copy is written and flushed before the first
// rename, each old version kept under a second name until all are in place.
//   durable_replace FILE...
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool Fail(const std::string& what) {
  std::perror(what.c_str());
  return false;
}

bool ReplaceAll(const std::vector<std::string>& names) {
  std::vector<int> copies;
  for (const std::string& name : names) {
    const int original = open(name.c_str(), O_RDONLY);
    if (original < 0) return Fail(name);
    struct stat status;
    if (fstat(original, &status) != 0) return Fail(name);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    if (read(original, bytes.data(), bytes.size()) != status.st_size) {
      return Fail(name);
    }
    close(original);
    const int copy =
        open(("." + name + ".copy").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
             0644);
    if (copy < 0 || write(copy, bytes.data(), bytes.size()) != status.st_size) {
      return Fail(name);
    }
    sync_file_range(copy, 0, 0, SYNC_FILE_RANGE_WRITE);
    copies.push_back(copy);
  }
  for (int copy : copies) {
    if (fsync(copy) != 0 || close(copy) != 0) return Fail("fsync");
  }
  for (const std::string& name : names) {
    if (link(name.c_str(), ("." + name + ".old").c_str()) != 0 ||
        rename(("." + name + ".copy").c_str(), name.c_str()) != 0) {
      return Fail(name);
    }
  }
  for (const std::string& name : names) {
    if (unlink(("." + name + ".old").c_str()) != 0) return Fail(name);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return ReplaceAll(std::vector<std::string>(argv + 1, argv + argc)) ? 0 : 1;
}
