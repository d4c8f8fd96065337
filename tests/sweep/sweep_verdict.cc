/*
 * Judges what a program run left in its directory after one of its calls failed or it was killed.
 * The basis is an Expectation holding the files before the run and those a clean run leaves. Each
 * target is classed by comparing its content with both, and files known to neither side count as
 * leftovers. For a failed call the files are first put back as the screen report tells the user,
 * then checked together with exit status, error rows and standard error; for a kill only the files
 * count. Verdicts gather violations as text, and an empty list means the run passed.
 */
#include "tests/sweep/sweep_verdict.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <regex>

namespace mapper::testing {
namespace {

// A new table entry's comment holds the date and time it was found; runs at
// different times differ only there.
std::string MaskDateStamps(const std::string& table) {
  static const std::regex kStamp(
      R"(\d{1,2}/\d{1,2}/\d{4} +\d{1,2}:\d{2}:\d{2})");
  constexpr std::size_t kCommentColumn = 16;  // column 17, from 0
  std::string masked;
  std::size_t start = 0;
  while (start < table.size()) {
    std::size_t end = table.find('\n', start);
    // The end moves past the line feed, so each piece keeps its own line end and the pieces join
    // to the same text; a last row without one runs to the end of the table.
    end = end == std::string::npos ? table.size() : end + 1;
    const std::string line = table.substr(start, end - start);
    // Only the text from the comment column on is masked, so a difference in an entry's character
    // or value still shows. Rows starting with # or ! stay as they are.
    const bool entry = !line.empty() && line[0] != '#' && line[0] != '!' &&
                       line.size() > kCommentColumn;
    masked += entry ? line.substr(0, kCommentColumn) +
                          std::regex_replace(line.substr(kCommentColumn),
                                             kStamp, "<stamp>")
                    : line;
    start = end;
  }
  return masked;
}

// An absent file gives nullopt, which differs from an empty file and equals another absent one.
// StateOf can therefore compare missing files like any others.
std::optional<std::string> Content(const Files& files,
                                   const std::string& name) {
  const auto file = files.find(name);
  if (file == files.end()) return std::nullopt;
  return name == kTable ? MaskDateStamps(file->second) : file->second;
}

// The order matters: TargetStates uses these values as indexes into its names.
enum class State { kSame, kOld, kNew, kDamaged };

// A target that the clean run leaves unchanged matches both sides and is kSame, so it speaks
// neither for an old set nor for a new one. A file absent before and absent now, but made by the
// clean run, is kOld; if it holds only part of the clean bytes, it is kDamaged.
State StateOf(const Expectation& expectation, const Files& after,
              const std::string& name) {
  const auto now = Content(after, name);
  const bool old = now == Content(expectation.before, name);
  const bool fresh = now == Content(expectation.clean, name);
  if (old && fresh) return State::kSame;
  if (old) return State::kOld;
  return fresh ? State::kNew : State::kDamaged;
}

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    text += (text.empty() ? "" : ", ") + word;
  }
  return text;
}

bool IsFixedTarget(const std::string& name) {
  return std::find(kTargets.begin(), kTargets.end(), name) != kTargets.end();
}

// The fixed targets, then the files the clean run made or changed.
std::vector<std::string> Targets(const Expectation& expectation) {
  std::vector<std::string> names = kTargets;
  for (const auto& [name, bytes] : expectation.clean) {
    const auto before = expectation.before.find(name);
    // Raw bytes suffice here: the table, the one file whose stamps are masked, is a fixed target
    // and already in the list.
    if ((before == expectation.before.end() || before->second != bytes) &&
        !IsFixedTarget(name)) {
      names.push_back(name);
    }
  }
  return names;
}

std::vector<std::string> TargetsIn(const Expectation& expectation,
                                   const Files& after, State state) {
  std::vector<std::string> names;
  for (const std::string& name : Targets(expectation)) {
    if (StateOf(expectation, after, name) == state) names.push_back(name);
  }
  return names;
}

// Files the clean run makes are not leftovers even when unfinished; Targets lists them, so they
// show up as damaged instead.
std::vector<std::string> Leftovers(const Expectation& expectation,
                                   const Files& after) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : after) {
    if (!expectation.before.contains(name) && !IsFixedTarget(name) &&
        !expectation.clean.contains(name)) {
      names.push_back(name);
    }
  }
  return names;
}

// A status above 128 is read as 128 plus a signal number: 137 gives "killed by SIGKILL".
std::string Status(int status) {
  if (status <= 128) return "status " + std::to_string(status);
  return std::string("killed by SIG") + sigabbrev_np(status - 128);
}

// The errno's symbolic name, as strace takes it.
std::string ErrorName(int error) {
  const char* name = strerrorname_np(error);
  return name ? name : std::to_string(error);
}

// The programs' own stops, whose status is 1 whatever the cause.
bool IsOwnStop(const std::string& row) {
  return row.ends_with("was not found in current directory.") ||
         row.find("ends too early") != std::string::npos;
}

// A last line without a line feed counts too: "a\nb" has two lines, "a\n" one and empty text none.
std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
         (!text.empty() && text.back() != '\n' ? 1 : 0);
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// Damaged targets, and with `whole_set` a set that is neither old nor new.
void CheckTargets(const Expectation& expectation, const Files& after,
                  bool whole_set, std::vector<std::string>& violations) {
  const auto damaged = TargetsIn(expectation, after, State::kDamaged);
  if (!damaged.empty()) {
    violations.push_back(
        "damaged (neither as before nor as the clean run "
        "left them): " +
        Join(damaged));
  }
  const auto fresh = TargetsIn(expectation, after, State::kNew);
  const auto old = TargetsIn(expectation, after, State::kOld);
  // Targets in state kSame are in neither list, so one new file beside unchanged ones is no mixed
  // set.
  if (whole_set && !fresh.empty() && !old.empty()) {
    violations.push_back("a mixed set: new " + Join(fresh) + ", old " +
                         Join(old));
  }
}

// The files as the user makes them from what the report says: each old
// version it names renamed back, each file it says was new removed.
Files Restored(const Files& after, const std::string& screen) {
  static const std::regex kKept(
      R"((.+) could not be put back: its old version is kept as (.+)\.)");
  static const std::regex kNew(
      R"((.+) could not be removed: there was none before this run\.)");
  Files restored = after;
  for (const std::string& row : Rows(screen)) {
    std::smatch match;
    if (std::regex_match(row, match, kKept)) {
      const auto kept = restored.find(match[2]);
      // The report names a kept version that is not there, so nothing is put back and the target
      // is judged as it stands.
      if (kept == restored.end()) continue;
      restored[match[1]] = kept->second;
      // Erasing the kept name after copying its bytes also keeps it from counting as a leftover.
      restored.erase(kept);
    } else if (std::regex_match(row, match, kNew)) {
      restored.erase(match[1]);
    }
  }
  return restored;
}

}  // namespace

// Describes each target for a reader, such as "37.TER old"; "(absent)" is added when the run left
// no such file, which can be its old state.
std::vector<std::string> TargetStates(const Expectation& expectation,
                                      const Files& after) {
  constexpr const char* kNames[] = {"same", "old", "new", "damaged"};
  std::vector<std::string> states;
  for (const std::string& name : Targets(expectation)) {
    const State state = StateOf(expectation, after, name);
    states.push_back(name + " " + kNames[static_cast<int>(state)] +
                     (after.contains(name) ? "" : " (absent)"));
  }
  return states;
}

Verdict JudgeFailedCall(const Expectation& expectation, const TracedCall& call,
                        int error, const FaultyRun& faulty) {
  Verdict verdict;
  std::vector<std::string>& violations = verdict.violations;
  // Without an injected fault the rest would judge an ordinary run, so this one violation stands
  // alone.
  if (!faulty.hit || !faulty.hit->injected) {
    violations.push_back("the fault did not hit: this run made no such call");
    return verdict;
  }
  const ProgramRun& run = faulty.run;
  const std::vector<std::string> rows = ErrorRows(run.screen);
  const Files after = Restored(faulty.after, run.screen);
  CheckTargets(expectation, after, expectation.replaces_a_set, violations);
  const auto old = TargetsIn(expectation, after, State::kOld);

  verdict.leftovers = Leftovers(expectation, after);
  // A file whose removal failed may stay, said so on the screen. It may be
  // an old version kept aside until the new set was complete, so then the
  // new set is in place.
  bool removal_reported = false;
  for (const std::string& name : verdict.leftovers) {
    // The call names the file by its path, a leftover by its place here.
    const bool reported =
        RemovedName(*faulty.hit) == name.substr(name.rfind('/') + 1) &&
        run.status != 0 && rows.size() == 1 &&
        rows.front().find(name) != std::string::npos;
    if (!reported) violations.push_back("left " + name + " behind");
    removal_reported = removal_reported || reported;
  }

  // By the time the report is written the files must all be in place, so its failure may cost only
  // the report. An interrupted write is left to the retry rule below.
  if (WritesReport(call) && error != EINTR) {
    if (!old.empty()) {
      violations.push_back("the report failed and " + Join(old) +
                           " not replaced");
    }
    if (LineCount(run.errors) != 1) {
      violations.push_back(
          "standard error does not hold one line saying the report could not "
          "be written: \"" +
          FirstLine(run.errors) + "\"");
    }
    if (run.status != error) {
      violations.push_back(Status(run.status) +
                           " after the report failed, not " +
                           std::to_string(error));
    }
    return verdict;
  }
  if (!run.errors.empty()) {
    violations.push_back("standard error: " + FirstLine(run.errors));
  }
  // An interrupted call has to be repeated, so any stop is a violation here, whatever its error
  // row says.
  if (run.status != 0 && error == EINTR) {
    violations.push_back("EINTR not retried: " + Status(run.status) +
                         (rows.empty() ? "" : ", " + rows.front()));
    return verdict;
  }
  // The run got over the fault, so it must look like a clean one: no error row and no target still
  // old.
  if (run.status == 0) {
    if (!rows.empty()) violations.push_back("status 0 with " + rows.front());
    if (!old.empty()) {
      violations.push_back("status 0 but " + Join(old) + " not replaced");
    }
    return verdict;
  }
  if (rows.size() != 1) {
    violations.push_back(std::to_string(rows.size()) +
                         " error rows instead of one, " + Status(run.status));
  } else if (run.status != error &&
             !(run.status == 1 && IsOwnStop(rows.front()))) {
    violations.push_back(Status(run.status) + " for \"" + rows.front() +
                         "\", not " + std::to_string(error) + " (" +
                         ErrorName(error) + ")");
  }
  const auto fresh = TargetsIn(expectation, after, State::kNew);
  // A stopped run must leave no target new, with two exceptions: a reported failed removal, which
  // can come after the set was completed, and a mission written in place.
  if (!fresh.empty() && !removal_reported && !expectation.writes_in_place) {
    violations.push_back(Join(fresh) + " replaced although the run stopped");
  }
  return verdict;
}

std::vector<std::string> JudgeFlushes(const std::vector<TracedCall>& calls,
                                      const std::string& directory) {
  std::vector<std::string> violations;
  for (const std::string& name : RenamedUnflushed(calls, directory)) {
    violations.push_back(name.substr(name.rfind('/') + 1) +
                         " renamed into place without a flush after its last "
                         "write");
  }
  return violations;
}

// Leftovers are listed but are no violation, since a killed process cannot clean up. The files are
// judged as found, without Restored.
Verdict JudgeKill(const Expectation& expectation, const FaultyRun& faulty) {
  Verdict verdict;
  if (!faulty.hit || faulty.run.status != 128 + SIGKILL) {
    verdict.violations.push_back("not killed at this call: " +
                                 Status(faulty.run.status));
    return verdict;
  }
  // Killed between two renames, a set may be mixed; each file is whole.
  CheckTargets(expectation, faulty.after, false, verdict.violations);
  verdict.leftovers = Leftovers(expectation, faulty.after);
  return verdict;
}

}  // namespace mapper::testing
