#include "tests/program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

// In the child: says why the program could not be started.
[[noreturn]] void FailInChild(std::string_view reason) {
  const ssize_t ignored = write(STDOUT_FILENO, reason.data(), reason.size());
  static_cast<void>(ignored);
  _exit(127);
}

// Everything the child writes to the pipes, up to what the reader takes
// of its standard output, then its exit status.
ProgramRun Collect(pid_t child, int output, int errors,
                   std::size_t read_at_most = SIZE_MAX) {
  ProgramRun run{"", -1, ""};
  char buffer[65536];
  ssize_t got;
  while (output >= 0 &&
         (got = read(
              output, buffer,
              std::min(sizeof buffer, read_at_most - run.screen.size()))) > 0) {
    run.screen.append(buffer, static_cast<std::size_t>(got));
    if (run.screen.size() == read_at_most) break;
  }
  if (output >= 0) close(output);
  while (errors >= 0 && (got = read(errors, buffer, sizeof buffer)) > 0) {
    run.errors.append(buffer, static_cast<std::size_t>(got));
  }
  if (errors >= 0) close(errors);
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
                 const std::string& input, long file_size_limit, RunAs run_as) {
  RunOptions options;
  options.input = input;
  options.file_size_limit = file_size_limit;
  options.run_as = run_as;
  ProgramRun run = RunWith(directory, program, arguments, options);
  // Standard error passes to the test's, as it always did here.
  std::fputs(run.errors.c_str(), stderr);
  return run;
}

ProgramRun RunWith(const ScratchDirectory& directory,
                   const std::string& program,
                   const std::vector<std::string>& arguments,
                   const RunOptions& options) {
  int output[2];
  int errors[2];
  int keys[2];
  if (pipe(output) != 0 || pipe(errors) != 0 || pipe(keys) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const bool drop_root =
      options.run_as == RunAs::kUnprivilegedWhenRoot && geteuid() == 0;
  if (drop_root) HandOverToNobody(directory);
  // A launcher, where the build sets one, starts the program; a wrapper
  // starts the launcher.
  const std::string launcher = PROGRAM_LAUNCHER;
  std::vector<std::string> words = options.wrapper;
  if (!launcher.empty()) words.push_back(launcher);
  words.push_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  const std::string executable = words.front();
  words.erase(words.begin());
  const pid_t child = fork();
  if (child == 0) {
    if (options.output_file.empty()) {
      dup2(output[1], STDOUT_FILENO);
    } else {
      const int file = open(options.output_file.c_str(), O_WRONLY);
      if (file < 0) _exit(127);
      dup2(file, STDOUT_FILENO);
      close(file);
    }
    dup2(errors[1], STDERR_FILENO);
    dup2(keys[0], STDIN_FILENO);
    for (int descriptor :
         {output[0], output[1], errors[0], errors[1], keys[0], keys[1]}) {
      close(descriptor);
    }
    if (chdir(directory.path().c_str()) != 0) _exit(127);
    if (options.file_size_limit != kNoFileSizeLimit) {
      const auto limit = static_cast<rlim_t>(options.file_size_limit);
      const rlimit limits{limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &limits) != 0) _exit(127);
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
      execvp(executable.c_str(), argv.data());
    }
    _exit(127);
  }
  close(output[1]);
  close(errors[1]);
  close(keys[0]);
  // The input is tiny (a key or two), so it fits the pipe before the
  // program reads anything.
  if (!options.input.empty() &&
      write(keys[1], options.input.data(), options.input.size()) < 0) {
    throw std::runtime_error("write to the program failed");
  }
  close(keys[1]);
  if (!options.output_file.empty()) {
    close(output[0]);
    output[0] = -1;
  }
  return Collect(child, output[0], errors[0], options.read_at_most);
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
  return Collect(child, output[0], -1);
}

}  // namespace mapper::testing
