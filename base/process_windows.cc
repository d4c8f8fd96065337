#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "base/process.h"

namespace mapper {
namespace {

std::atomic<int> interruption{0};
std::atomic<bool> cleaned_up{false};
int deferrals = 0;

// Runs on a thread of its own. Windows has no SIGHUP: a closed console ends
// the run as SIGTERM would. Windows ends the process as soon as the handler
// returns from a closing console, so then it waits for the run to clean up,
// within the few seconds Windows gives.
BOOL WINAPI NoteInterruption(DWORD event) {
  interruption =
      event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT ||
      event == CTRL_SHUTDOWN_EVENT) {
    for (int waited = 0; waited < 4000 && !cleaned_up; waited += 50) {
      Sleep(50);
    }
  }
  return TRUE;
}

}  // namespace

void PrepareProcess() { SetConsoleCtrlHandler(NoteInterruption, TRUE); }

bool InterruptionArrived() { return interruption != 0; }

void ThrowIfInterrupted() {
  const int signal_number = interruption;
  if (signal_number != 0 && deferrals == 0) throw Interrupted{signal_number};
}

InterruptionsDeferred::InterruptionsDeferred() { ++deferrals; }
InterruptionsDeferred::~InterruptionsDeferred() { --deferrals; }

void EndByInterruption(const Interrupted&) {
  cleaned_up = true;
  ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

// Windows gives no permission bits; access comes from the directory's ACLs.
unsigned NewFileMode() { return 0666; }

}  // namespace mapper
