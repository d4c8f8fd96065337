#include "tests/program_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mapper::testing {

ScratchDirectory::ScratchDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "mapper-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::Write(const std::string& name,
                             const std::string& bytes) const {
  std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string ScratchDirectory::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool ScratchDirectory::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

std::vector<std::pair<std::string, std::string>> ScratchDirectory::Snapshot()
    const {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    const std::string name = entry.path().filename().string();
    files.emplace_back(name, entry.is_regular_file() ? Read(name) : "<dir>");
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < screen.size()) {
    std::size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

std::vector<std::string> FirstRows(const std::string& screen,
                                   std::size_t count) {
  std::vector<std::string> rows = Rows(screen);
  if (rows.size() > count) rows.resize(count);
  return rows;
}

ProgramRun RunIn(const ScratchDirectory& directory, const std::string& program,
                 const std::vector<std::string>& arguments,
                 const std::string& input, long file_size_limit) {
  int output[2];
  int keys[2];
  if (pipe(output) != 0 || pipe(keys) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    dup2(keys[0], STDIN_FILENO);
    close(output[0]);
    close(output[1]);
    close(keys[0]);
    close(keys[1]);
    if (chdir(directory.path().c_str()) != 0) _exit(127);
    if (file_size_limit != kNoFileSizeLimit) {
      const auto limit = static_cast<rlim_t>(file_size_limit);
      const rlimit limits{limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &limits) != 0) _exit(127);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(output[1]);
  close(keys[0]);
  // The input is tiny (a key or two), so it fits the pipe before the
  // program reads anything.
  if (!input.empty() && write(keys[1], input.data(), input.size()) < 0) {
    throw std::runtime_error("write to the program failed");
  }
  close(keys[1]);
  ProgramRun run{"", -1};
  char buffer[65536];
  ssize_t got;
  while ((got = read(output[0], buffer, sizeof buffer)) > 0) {
    run.screen.append(buffer, static_cast<std::size_t>(got));
  }
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace mapper::testing
