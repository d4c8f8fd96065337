#include "tests/program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace mapper::testing {
namespace {

constexpr uid_t kNobody = 65534;

std::vector<char*> Argv(const std::string& program,
                        const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  return argv;
}

// The directory and its files then belong to "nobody" as they belong to a
// test user that is not root, so their permission bits count the same way.
void HandOverToNobody(const ScratchDirectory& directory) {
  bool done = chown(directory.path().c_str(), kNobody, kNobody) == 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(directory.path())) {
    done = lchown(entry.path().c_str(), kNobody, kNobody) == 0 && done;
  }
  if (!done) throw std::runtime_error("cannot hand the directory to nobody");
}

bool BecomeNobody() {
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 &&
         setuid(kNobody) == 0;
}

bool SetLimit(int resource, long value) {
  const auto limit = static_cast<rlim_t>(value);
  const rlimit limits{limit, limit};
  return setrlimit(resource, &limits) == 0;
}

// In the child: says why the program could not be started.
[[noreturn]] void FailInChild(std::string_view reason) {
  const ssize_t ignored = write(STDOUT_FILENO, reason.data(), reason.size());
  static_cast<void>(ignored);
  _exit(127);
}

// Everything the child writes to the pipe, then its exit status.
ProgramRun Collect(pid_t child, int output) {
  ProgramRun run{"", -1};
  char buffer[65536];
  ssize_t got;
  while ((got = read(output, buffer, sizeof buffer)) > 0) {
    run.screen.append(buffer, static_cast<std::size_t>(got));
  }
  close(output);
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace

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
                 const std::string& input, long file_size_limit, RunAs run_as,
                 long memory_limit) {
  int output[2];
  int keys[2];
  if (pipe(output) != 0 || pipe(keys) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const bool drop_root =
      run_as == RunAs::kUnprivilegedWhenRoot && geteuid() == 0;
  if (drop_root) HandOverToNobody(directory);
  // A launcher, where the build sets one, starts the program.
  const std::string launcher = PROGRAM_LAUNCHER;
  const std::string& executable = launcher.empty() ? program : launcher;
  std::vector<std::string> words = arguments;
  if (!launcher.empty()) words.insert(words.begin(), program);
  const pid_t child = fork();
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    dup2(keys[0], STDIN_FILENO);
    close(output[0]);
    close(output[1]);
    close(keys[0]);
    close(keys[1]);
    if (chdir(directory.path().c_str()) != 0) _exit(127);
    if (file_size_limit != kNoFileSizeLimit &&
        !SetLimit(RLIMIT_FSIZE, file_size_limit)) {
      _exit(127);
    }
    if (memory_limit != kNoMemoryLimit && !SetLimit(RLIMIT_AS, memory_limit)) {
      _exit(127);
    }
    const std::vector<char*> argv = Argv(executable, words);
    if (drop_root) {
      // Opened before the user changes, as that user may not reach the build
      // tree; left open across the exec so that a script can read itself.
      const int program_file = open(executable.c_str(), O_RDONLY);
      if (program_file < 0 || !BecomeNobody()) {
        FailInChild("cannot run the program as user nobody");
      }
      fexecve(program_file, argv.data(), environ);
    } else {
      execv(executable.c_str(), argv.data());
    }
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
  return Collect(child, output[0]);
}

ProgramRun RunCommand(const std::vector<std::string>& command) {
  int output[2];
  if (command.empty() || pipe(output) != 0) {
    throw std::runtime_error("cannot run an empty command or make a pipe");
  }
  const pid_t child = fork();
  if (child == 0) {
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close(nothing);
    close(output[0]);
    close(output[1]);
    const std::vector<std::string> arguments(command.begin() + 1,
                                             command.end());
    execvp(command[0].c_str(), Argv(command[0], arguments).data());
    _exit(127);
  }
  close(output[1]);
  return Collect(child, output[0]);
}

}  // namespace mapper::testing
