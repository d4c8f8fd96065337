#pragma once

#include <sys/types.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "testing/program_runner.h"
#include "testing/scratch_directory.h"

namespace mapper::testing {

// A program run in a thread under strace, which stops it just after the
// first of the given system calls ("rename,renameat") until the test lets
// it go. A stop instead of a delay: the window stays open however long the
// test's own steps take on a busy machine.
class HeldRun {
 public:
  HeldRun(const ScratchDirectory& directory, const std::string& program,
          const std::vector<std::string>& arguments, const std::string& calls);
  // Lets the run go, so that a test that fails on the way ends.
  ~HeldRun();
  HeldRun(const HeldRun&) = delete;
  HeldRun& operator=(const HeldRun&) = delete;

  // Waits until the program is held; false where it ended without.
  bool Held() const;
  // Lets the program go on and gives its run once it has ended.
  ProgramRun Finish();

 private:
  // The held process, once strace has told that it stopped.
  std::optional<pid_t> Stopped() const;

  ScratchDirectory trace_directory_;
  ProgramRun run_;
  std::atomic<bool> ended_ = false;
  std::jthread thread_;
};

}  // namespace mapper::testing
