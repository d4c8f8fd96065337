#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>

#include "base/process.h"

namespace mapper {
namespace {

volatile std::sig_atomic_t interruption = 0;
mode_t new_file_mode = 0644;
int deferrals = 0;

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

void NoteInterruption(int signal_number) { interruption = signal_number; }

}  // namespace

void PrepareProcess() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  const mode_t mask = umask(0);
  umask(mask);
  new_file_mode = 0666 & ~mask;
  // A first Tiled export holds a staged file open for every image of the
  // palette until they all replace their targets together: more than the
  // usual soft limit of 1024 with a full table.
  struct rlimit files {};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 &&
      files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  // Without SA_RESTART a call that waits (for a key, on a full pipe) returns
  // at once, so the run notices. A signal ignored from the start, as under
  // nohup, stays ignored.
  struct sigaction action {};
  action.sa_handler = NoteInterruption;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kInterruptions) {
    struct sigaction previous {};
    sigaction(signal_number, &action, &previous);
    if (previous.sa_handler == SIG_IGN) {
      sigaction(signal_number, &previous, nullptr);
    }
  }
}

bool InterruptionArrived() { return interruption != 0; }

void ThrowIfInterrupted() {
  if (interruption != 0 && deferrals == 0) throw Interrupted{interruption};
}

InterruptionsDeferred::InterruptionsDeferred() { ++deferrals; }
InterruptionsDeferred::~InterruptionsDeferred() { --deferrals; }

void EndByInterruption(const Interrupted& interrupted) {
  std::signal(interrupted.signal, SIG_DFL);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, interrupted.signal);
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
  std::raise(interrupted.signal);
  std::_Exit(128 + interrupted.signal);
}

unsigned NewFileMode() { return new_file_mode; }

}  // namespace mapper
