#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mapper::testing {

// The system calls that work on files, as strace names them: the ones the
// sweep lists, and fails one at a time.
std::string FileCallNames();

// One system call as `strace -y` shows it.
struct TracedCall {
  std::string name;  // "openat"
  // Among the run's calls of this name, from 1: strace's `when=` counts so.
  int ordinal = 0;
  std::vector<std::string> arguments;  // as shown, split at the top level
  bool injected = false;               // strace failed it on purpose
  std::string line;                    // the whole line, to show
};

// The calls of a trace written by `strace -y -o FILE` for one process.
std::vector<TracedCall> ParseTrace(const std::string& trace);

// The call of this name and ordinal, if the trace holds it.
std::optional<TracedCall> FindCall(const std::vector<TracedCall>& calls,
                                   const std::string& name, int ordinal);

// Whether the call works on the program's own files in `directory` (the
// canonical path of its working directory): a name relative to it or inside
// it, a descriptor of a file in it, or a write to standard output or error.
// The dynamic loader, the sanitizer runtime and the locale use absolute names
// elsewhere; their calls are not the program's.
bool TouchesOwnFiles(const TracedCall& call, const std::string& directory);

// A write of the report to standard output.
bool WritesReport(const TracedCall& call);

// Creates a file or a name: from the first such call on, the run writes.
bool CreatesFile(const TracedCall& call);

// The last component of the name a removal (unlink, unlinkat) removes; empty
// for other calls.
std::string RemovedName(const TracedCall& call);

// The names files were renamed (or linked) to, in `directory`, without a
// flush (fsync, fdatasync) of the file after its last write: a power cut
// could leave such a name on a file that is not whole.
std::vector<std::string> RenamedUnflushed(const std::vector<TracedCall>& calls,
                                          const std::string& directory);

}  // namespace mapper::testing
