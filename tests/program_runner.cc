#include "tests/program_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace mapper::testing {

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
