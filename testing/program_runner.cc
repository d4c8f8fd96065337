#include "testing/program_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace mapper::testing {
namespace {

constexpr uid_t kNobody = 65534;

std::vector<char*> Argv(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) {
    argv.push_back(const_cast<char*>(word.c_str()));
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

// Everything the child writes to the pipes (-1 for one that is not there),
// standard output up to what the reader takes of it, then its exit status.
ProgramRun Collect(pid_t child, int output, int errors,
                   std::size_t read_at_most) {
  ProgramRun run{"", -1, ""};
  pollfd pipes[] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
  std::string* texts[] = {&run.screen, &run.errors};
  char buffer[65536];
  while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
    if (poll(pipes, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      const std::size_t room =
          i == 0 ? read_at_most - run.screen.size() : sizeof buffer;
      const ssize_t got =
          read(pipes[i].fd, buffer, std::min(sizeof buffer, room));
      if (got > 0) texts[i]->append(buffer, static_cast<std::size_t>(got));
      if (got <= 0 || (i == 0 && run.screen.size() == read_at_most)) {
        close(pipes[i].fd);
        pipes[i].fd = -1;  // poll skips it from now on
      }
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

void MakePipe(int (&ends)[2]) {
  // Close-on-exec, so that a child started by another thread meanwhile does
  // not hold these pipes open.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

// Starts the words as a command (found on the PATH) in the directory, if
// one is given, and collects what it writes; standard error is kept apart
// or passed on to the test's.
ProgramRun Spawn(const ScratchDirectory* directory,
                 const std::vector<std::string>& words,
                 const RunOptions& options, bool keep_errors) {
  if (words.empty()) throw std::runtime_error("cannot run an empty command");
  int output[2];
  int errors[2];
  int keys[2];
  MakePipe(output);
  MakePipe(errors);
  MakePipe(keys);
  const bool drop_root =
      options.run_as == RunAs::kUnprivilegedWhenRoot && geteuid() == 0;
  if (drop_root) HandOverToNobody(*directory);
  // Made before the fork: another thread may hold the allocator's lock.
  const std::vector<char*> argv = Argv(words);
  const std::string where = directory ? directory->path().string() : "";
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
    if (keep_errors) dup2(errors[1], STDERR_FILENO);
    dup2(keys[0], STDIN_FILENO);
    if (!where.empty() && chdir(where.c_str()) != 0) _exit(127);
    if ((options.file_size_limit != kNoFileSizeLimit &&
         !SetLimit(RLIMIT_FSIZE, options.file_size_limit)) ||
        (options.memory_limit != kNoMemoryLimit &&
         !SetLimit(RLIMIT_AS, options.memory_limit))) {
      _exit(127);
    }
    if (drop_root) {
      // Opened before the user changes, as that user may not reach the build
      // tree; left open across the exec so that a script can read itself.
      const int program_file = open(argv[0], O_RDONLY);
      if (program_file < 0 || !BecomeNobody()) {
        FailInChild("cannot run the program as user nobody");
      }
      fexecve(program_file, argv.data(), environ);
    } else {
      execvp(argv[0], argv.data());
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
  if (!keep_errors) {
    close(errors[0]);
    errors[0] = -1;
  }
  return Collect(child, output[0], errors[0], options.read_at_most);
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

RunOptions UnderStrace(const std::vector<std::string>& options) {
  RunOptions run;
  run.wrapper = {"strace",    "-qq", "-o",
                 "/dev/null", "-E",  "ASAN_OPTIONS=detect_leaks=0"};
  run.wrapper.insert(run.wrapper.end(), options.begin(), options.end());
  return run;
}

std::vector<std::string> ErrorRows(const std::string& screen) {
  std::vector<std::string> rows;
  bool in_error = false;
  for (const std::string& row : Rows(screen)) {
    if (row.starts_with("*** ERROR: ")) {
      rows.push_back(row);
      in_error = true;
    } else if (in_error && row.starts_with("    ")) {
      rows.back() += " " + row.substr(4);
    } else {
      in_error = false;
    }
  }
  return rows;
}

std::string ProgramPath(const std::string& name) {
  const char* sanitized = std::getenv("MAPPER_SANITIZED_PROGRAMS");
  return std::string(sanitized != nullptr ? sanitized : BUILT_PROGRAMS_DIR) +
         "/" + name;
}

bool TestingSanitizedPrograms() {
  return BUILT_PROGRAMS_SANITIZED ||
         std::getenv("MAPPER_SANITIZED_PROGRAMS") != nullptr;
}

bool TestingWindowsPrograms() {
  return std::getenv("MAPPER_WINDOWS_LAUNCHER") != nullptr;
}

ProgramRun RunIn(const ScratchDirectory& directory, const std::string& program,
                 const std::vector<std::string>& arguments,
                 const RunOptions& options) {
  ProgramRun run = RunWith(directory, program, arguments, options);
  // Standard error passes to the test's, as it always did here.
  std::fputs(run.errors.c_str(), stderr);
  return run;
}

ProgramRun RunWith(const ScratchDirectory& directory,
                   const std::string& program,
                   const std::vector<std::string>& arguments,
                   const RunOptions& options) {
  // A wrapper starts the launcher, the launcher the program.
  std::vector<std::string> words = options.wrapper;
  if (TestingWindowsPrograms()) {
    words.push_back(std::getenv("MAPPER_WINDOWS_LAUNCHER"));
  }
  words.push_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  return Spawn(&directory, words, options, true);
}

ProgramRun RunCommand(const std::vector<std::string>& command) {
  return Spawn(nullptr, command, RunOptions{}, false);
}

ProgramRun RunCommandIn(const ScratchDirectory& directory,
                        const std::vector<std::string>& command) {
  return Spawn(&directory, command, RunOptions{}, true);
}

}  // namespace mapper::testing
