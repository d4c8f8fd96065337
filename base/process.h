#pragma once

namespace mapper {

// A request to end the run (Ctrl-C, SIGTERM, SIGHUP, a closed console). It
// is thrown at the next call to the system, so that every temporary file is
// removed and every half-replaced file put back on the way out.
struct Interrupted {
  int signal;
};

// The settings the whole run relies on, made once at its start: a closed
// pipe or a file size limit fails a write instead of ending the run without
// a word, the interruptions above are caught, and the run may hold open as
// many files as the system lets it.
void PrepareProcess();

// Whether an interruption has arrived, deferred or not: a wait (for a key,
// on a full pipe) ends on it at once.
bool InterruptionArrived();
// Throws Interrupted once an interruption has arrived, unless it is
// deferred; the file and console calls begin with it.
void ThrowIfInterrupted();

// While one exists, an interruption waits: for a write that must not stop
// half done.
class InterruptionsDeferred {
 public:
  InterruptionsDeferred();
  ~InterruptionsDeferred();
  InterruptionsDeferred(const InterruptionsDeferred&) = delete;
  InterruptionsDeferred& operator=(const InterruptionsDeferred&) = delete;
};

// Ends the process as the interruption would have ended it.
[[noreturn]] void EndByInterruption(const Interrupted& interruption);

// The permission bits a new file gets: what the user's umask leaves of 0666.
unsigned NewFileMode();

}  // namespace mapper
