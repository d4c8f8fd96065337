#include "testing/held_run.h"

#include <signal.h>

#include "testing/eventually.h"
#include "testing/fixtures.h"

namespace mapper::testing {
namespace {

// strace's trace, each line led by the process's number (-f).
constexpr char kTrace[] = "trace";
constexpr std::string_view kStoppedLine = " --- stopped by SIGSTOP ---";

}  // namespace

HeldRun::HeldRun(const ScratchDirectory& directory, const std::string& program,
                 const std::vector<std::string>& arguments,
                 const std::string& calls)
    : thread_([this, &directory, program, arguments, calls] {
        run_ = RunWith(
            directory, program, arguments,
            UnderStrace({"-f", "-o",
                         (trace_directory_.path() / kTrace).string(), "-e",
                         "trace=" + calls, "-e",
                         "inject=" + calls + ":signal=SIGSTOP:when=1"}));
        ended_ = true;
      }) {}

HeldRun::~HeldRun() {
  if (thread_.joinable()) Finish();
}

// Only strace's word tells a stop from the tracing stop at each system call,
// which the process's state shows alike.
std::optional<pid_t> HeldRun::Stopped() const {
  const std::string trace = trace_directory_.Read(kTrace);
  const std::size_t stop = trace.find(kStoppedLine);
  if (stop == std::string::npos) return std::nullopt;
  const std::size_t line = trace.rfind('\n', stop);
  return std::stoi(trace.substr(line == std::string::npos ? 0 : line + 1));
}

bool HeldRun::Held() const {
  return Eventually([&] { return ended_ || Stopped(); }) && !ended_;
}

ProgramRun HeldRun::Finish() {
  // A test that failed early comes here before the program may have
  // reached its stop.
  if (Held()) kill(*Stopped(), SIGCONT);
  thread_.join();
  return run_;
}

}  // namespace mapper::testing
