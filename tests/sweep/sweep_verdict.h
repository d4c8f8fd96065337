#pragma once

#include <optional>
#include <string>
#include <vector>

#include "testing/program_runner.h"
#include "tests/sweep/sweep_scenarios.h"
#include "tests/sweep/syscall_trace.h"

namespace mapper::testing {

// What a scenario's files must be after any run: as before it, or as its
// run without a fault left them.
struct Expectation {
  Files before;
  Files clean;
  bool replaces_a_set;
  // The mission file is written into: a stop after its block is written
  // leaves it new.
  bool writes_in_place = false;
};

// A run with a fault at one call, and what it left.
struct FaultyRun {
  ProgramRun run;
  Files after;
  // The faulty run's own call at that place, from its trace.
  std::optional<TracedCall> hit;
};

struct Verdict {
  std::vector<std::string> violations;
  std::vector<std::string> leftovers;  // files that were not there before
};

// How each target compares: "37.TER old", "TRANSLAT.TBL new",
// "37.OBJ damaged"; a target that either fits is "same".
std::vector<std::string> TargetStates(const Expectation& expectation,
                                      const Files& after);

// A run whose call failed with `error` must complete as the clean run did,
// stop with one error row and every file as before, or (for a write of the
// report) complete its files and say on standard error that the report could
// not be written. EINTR must be retried. A file whose removal failed may
// stay where the error row names it; the files are then as before or, if it
// was an old version kept aside, as the clean run left them. A file that
// could not be put back after a failed replacement may stay new where a row
// names the file its old version is kept as: renaming each back must give
// the files as before.
Verdict JudgeFailedCall(const Expectation& expectation, const TracedCall& call,
                        int error, const FaultyRun& faulty);

// Every file renamed into place in the run these calls are of (in
// `directory`, canonical) was flushed after its last write.
std::vector<std::string> JudgeFlushes(const std::vector<TracedCall>& calls,
                                      const std::string& directory);

// A run killed at a call may leave temporary files, but each target must be
// as before or as the clean run left it.
Verdict JudgeKill(const Expectation& expectation, const FaultyRun& faulty);

}  // namespace mapper::testing
