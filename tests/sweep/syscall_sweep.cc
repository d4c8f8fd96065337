// Fails the programs' file calls one at a time, the way storage engines are
// proven: each scenario runs once under strace to list the calls that work on
// its files (of the Tiled palette's hundreds of images, the first few's),
// then once per such call failed with EIO, ENOSPC and EINTR, and,
// from its first new file on, once per call killed with SIGKILL. Each run
// must leave the files as before or as the clean run did (see
// sweep_verdict.h). A double fault fails a rename of a set and every rename
// after it, the put-backs too, with EIO; and every file renamed into place in
// a run without a fault must have been flushed. Exits non-zero on any
// violation.
//
// syscall_sweep [--details] [--code-paths] [--scenario NAME]
//               [--case SCENARIO:CALL:N:ERROR]
//   --details     shows each violating run: its call, status, files, screen
//   --code-paths  each call failed with EIO only, for a sanitized build:
//                 that takes every failure path of the programs' code; of
//                 the other cases, ENOSPC takes the same path, EINTR repeats
//                 the call, and a killed process runs none of it
//   --scenario    sweeps one scenario
//   --case        runs one case, with its details; ERROR is EIO, ENOSPC,
//                 EINTR or KILL, N the call's ordinal as strace's when=
//                 counts, with "+" for a double fault
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "testing/program_runner.h"
#include "testing/scratch_directory.h"
#include "tests/sweep/sweep_scenarios.h"
#include "tests/sweep/sweep_verdict.h"
#include "tests/sweep/syscall_trace.h"

namespace mapper::testing {
namespace {

constexpr int kKill = 0;  // a case's "error" that kills instead
const std::vector<int> kErrors = {EIO, ENOSPC, EINTR};
// Cases run two at a time, one per core.
constexpr unsigned kParallelRuns = 2;
// The Tiled palette's images each take the same calls, hundreds of times
// over: those of the first few stand for the rest.
constexpr std::size_t kSweptImages = 3;

struct Options {
  bool details = false;
  bool code_paths = false;
  std::string scenario;  // empty for all
  std::string one_case;  // empty for all
};

// A scenario after its run without a fault.
struct Swept {
  const Scenario* scenario;
  const ScenarioInputs* inputs;
  Expectation expectation;
  std::vector<TracedCall> kept;         // the calls on its own files
  std::size_t writes_from;              // the first of them that creates a file
  std::vector<std::string> violations;  // of the run itself
};

struct Case {
  const Swept* swept;
  TracedCall call;  // as the clean run made it
  int error;        // an errno, or kKill
  // The call and every later one of its name fail: a replacement and the
  // put-backs after it.
  bool onwards = false;

  std::string Ordinal() const {
    return std::to_string(call.ordinal) + (onwards ? "+" : "");
  }
  std::string Id() const {
    const char* error_name = error == kKill ? "KILL" : strerrorname_np(error);
    return swept->scenario->name + ":" + call.name + ":" + Ordinal() + ":" +
           error_name;
  }
};

// What a case's run came to. What it left is dropped at once, not kept for
// every case: hundreds of copies of the palette would make each later
// fork copy their page tables.
struct Outcome {
  Verdict verdict;
  std::string details;  // only where they are to be shown
};

// Every file, those in folders too ("37.tiles/terrain-065.svg"), and each
// folder as "<dir>".
Files FilesIn(const ScratchDirectory& directory) {
  Files files;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(directory.path())) {
    const std::string name =
        entry.path().lexically_relative(directory.path()).generic_string();
    files[name] = entry.is_directory() ? "<dir>" : directory.Read(name);
  }
  return files;
}

// strace writes its trace to a file, so the program's standard error stays
// its own. The program's temporary directory is its scratch directory, so
// that a copy made there is swept too.
std::vector<std::string> Strace(const ScratchDirectory& directory,
                                const std::string& trace_file,
                                const std::string& calls,
                                const std::vector<std::string>& more,
                                const Scenario& scenario) {
  std::vector<std::string> command = {"strace",
                                      "-o",
                                      trace_file,
                                      "-y",
                                      "-qq",
                                      "-e",
                                      "signal=none",
                                      "-e",
                                      "trace=" + calls,
                                      "-E",
                                      "TMPDIR=" + directory.path().string()};
  command.insert(command.end(), more.begin(), more.end());
  command.push_back(scenario.program);
  command.insert(command.end(), scenario.arguments.begin(),
                 scenario.arguments.end());
  return command;
}

// The palette image a call works on, its temporary and old versions too:
// "terrain-00010"; empty for a call on anything else.
std::string PaletteImage(const TracedCall& call) {
  const std::size_t at = call.line.find(kPaletteImages);
  if (at == std::string::npos) return "";
  std::string name = call.line.substr(at + kPaletteImages.size());
  name.erase(std::min(name.find_first_of("\">"), name.size()));
  if (name.starts_with('.')) name.erase(0, 1);
  return name.substr(0, name.find(".svg"));
}

std::string TracePath(const ScratchDirectory& work, const std::string& name) {
  return (work.path() / name).string();
}

Swept SweepClean(const Scenario& scenario, const ScenarioInputs& inputs,
                 const ScratchDirectory& work) {
  ScratchDirectory directory;
  inputs.PrepareIn(directory);
  const std::string trace = "clean-" + scenario.name;
  const ProgramRun run = RunCommandIn(
      directory,
      Strace(directory, TracePath(work, trace), FileCallNames(), {}, scenario));
  if (run.status != 0 || !ErrorRows(run.screen).empty()) {
    throw std::runtime_error("the run of " + scenario.name +
                             " without a fault did not complete (status " +
                             std::to_string(run.status) + "):\n" + run.screen +
                             run.errors);
  }
  Swept swept{&scenario,
              &inputs,
              {scenario.inputs, FilesIn(directory), scenario.replaces_a_set,
               !scenario.mission_link.empty()},
              {},
              0,
              {}};
  const std::string canonical =
      std::filesystem::canonical(directory.path()).string();
  const std::vector<TracedCall> calls = ParseTrace(work.Read(trace));
  swept.violations = JudgeFlushes(calls, canonical);
  std::set<std::string> images;
  for (const TracedCall& call : calls) {
    if (!TouchesOwnFiles(call, canonical)) continue;
    const std::string image = PaletteImage(call);
    if (!image.empty() && !images.contains(image)) {
      if (images.size() == kSweptImages) continue;
      images.insert(image);
    }
    swept.kept.push_back(call);
  }
  while (swept.writes_from < swept.kept.size() &&
         !CreatesFile(swept.kept[swept.writes_from])) {
    ++swept.writes_from;
  }
  // Else the sweep would pass having failed nothing. A run that changes
  // no file's bytes may create none: then no kill can cut a write short.
  if (swept.kept.empty()) {
    throw std::runtime_error("no call of " + scenario.name +
                             " touches a file in its directory: the trace "
                             "does not show the program's own calls");
  }
  return swept;
}

std::string Details(const Case& sweep_case, const FaultyRun& faulty,
                    const Verdict& verdict) {
  std::ostringstream details;
  details << "--- " << sweep_case.Id() << "\n"
          << "clean run's call: " << sweep_case.call.line << "\n"
          << "this run's call:  " << (faulty.hit ? faulty.hit->line : "(none)")
          << "\n"
          << "status: " << faulty.run.status << "\nfiles:";
  for (const std::string& state :
       TargetStates(sweep_case.swept->expectation, faulty.after)) {
    details << " " << state << ";";
  }
  details << "\nnew files:";
  for (const std::string& name : verdict.leftovers) {
    details << " " << name;
  }
  details << "\nstandard error:\n"
          << faulty.run.errors << "screen:\n"
          << faulty.run.screen << "\n---\n";
  return details.str();
}

Outcome RunCase(const Case& sweep_case, const Options& options,
                const ScratchDirectory& work, std::size_t number) {
  const Scenario& scenario = *sweep_case.swept->scenario;
  ScratchDirectory directory;
  sweep_case.swept->inputs->PrepareIn(directory);
  const TracedCall& call = sweep_case.call;
  const std::string fault =
      sweep_case.error == kKill
          ? std::string("signal=KILL")
          : std::string("error=") + strerrorname_np(sweep_case.error);
  const std::string trace = "case-" + std::to_string(number);
  FaultyRun faulty;
  faulty.run = RunCommandIn(directory,
                            Strace(directory, TracePath(work, trace), call.name,
                                   {"-e", "inject=" + call.name + ":" + fault +
                                              ":when=" + sweep_case.Ordinal()},
                                   scenario));
  faulty.after = FilesIn(directory);
  faulty.hit = FindCall(ParseTrace(work.Read(trace)), call.name, call.ordinal);
  std::filesystem::remove(work.path() / trace);
  const Expectation& expectation = sweep_case.swept->expectation;
  Outcome outcome;
  outcome.verdict =
      sweep_case.error == kKill
          ? JudgeKill(expectation, faulty)
          : JudgeFailedCall(expectation, call, sweep_case.error, faulty);
  if (options.details &&
      (!outcome.verdict.violations.empty() || !options.one_case.empty())) {
    outcome.details = Details(sweep_case, faulty, outcome.verdict);
  }
  return outcome;
}

std::vector<Outcome> RunAll(const std::vector<Case>& cases,
                            const Options& options,
                            const ScratchDirectory& work) {
  std::vector<Outcome> outcomes(cases.size());
  std::atomic<std::size_t> next = 0;
  std::vector<std::thread> runners;
  for (unsigned i = 0; i < kParallelRuns; ++i) {
    runners.emplace_back([&] {
      for (std::size_t n; (n = next++) < cases.size();) {
        outcomes[n] = RunCase(cases[n], options, work, n);
      }
    });
  }
  for (std::thread& runner : runners) runner.join();
  return outcomes;
}

std::string ProgramName(const Scenario& scenario) {
  return std::filesystem::path(scenario.program).filename().string();
}

std::vector<Case> CasesOf(const Swept& swept, const Options& options) {
  std::vector<Case> cases;
  for (const TracedCall& call : swept.kept) {
    for (int error : kErrors) {
      if (options.code_paths && error != EIO) continue;
      cases.push_back({&swept, call, error});
    }
  }
  for (std::size_t i = swept.writes_from;
       !options.code_paths && i < swept.kept.size(); ++i) {
    cases.push_back({&swept, swept.kept[i], kKill});
  }
  if (swept.scenario->replaces_a_set) {
    for (const TracedCall& call : swept.kept) {
      if (call.name == "rename") cases.push_back({&swept, call, EIO, true});
    }
  }
  if (!options.one_case.empty()) {
    std::erase_if(cases, [&](const Case& sweep_case) {
      return sweep_case.Id() != options.one_case;
    });
  }
  return cases;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--details") {
      options.details = true;
    } else if (word == "--code-paths") {
      options.code_paths = true;
    } else if ((word == "--scenario" || word == "--case") && i + 1 < argc) {
      (word == "--scenario" ? options.scenario : options.one_case) = argv[++i];
    } else {
      throw std::runtime_error(
          "usage: syscall_sweep [--details] [--code-paths] [--scenario NAME] "
          "[--case SCENARIO:CALL:N:ERROR]");
    }
  }
  if (!options.one_case.empty()) {
    options.details = true;
    options.scenario = options.one_case.substr(0, options.one_case.find(':'));
  }
  return options;
}

// The sanitizers' leak check cannot run under ptrace; it would end every run
// with an error of its own.
void AllowTracingSanitizedPrograms() {
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string more = options ? std::string(options) + ":" : "";
  setenv("ASAN_OPTIONS", (more + "detect_leaks=0").c_str(), 1);
}

int Sweep(const Options& options) {
  const auto start = std::chrono::steady_clock::now();
  ScratchDirectory work;
  if (RunCommandIn(work, {"strace", "-V"}).status != 0) {
    std::cout << "strace is not installed; the sweep needs it (tools/test "
                 "installs it).\n";
    return 1;
  }
  AllowTracingSanitizedPrograms();
  const std::vector<Scenario> scenarios =
      SweepScenarios(ProgramPath("mapexport"), ProgramPath("mapimport"));
  std::size_t total_cases = 0, total_kept = 0, total_violations = 0,
              total_left = 0;
  bool found = false;
  for (const Scenario& scenario : scenarios) {
    if (!options.scenario.empty() && scenario.name != options.scenario) {
      continue;
    }
    found = true;
    const ScenarioInputs inputs(scenario);
    const Swept swept = SweepClean(scenario, inputs, work);
    const std::vector<Case> cases = CasesOf(swept, options);
    const std::vector<Outcome> outcomes = RunAll(cases, options, work);
    std::size_t violations[2] = {0, 0}, counts[2] = {0, 0}, left = 0;
    for (const std::string& violation : swept.violations) {
      std::cout << "VIOLATION " << scenario.name
                << " without a fault: " << violation << "\n";
    }
    total_violations += swept.violations.size();
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const bool kill = cases[i].error == kKill;
      const Verdict& verdict = outcomes[i].verdict;
      ++counts[kill];
      if (kill) left += verdict.leftovers.size();
      if (!verdict.violations.empty()) {
        ++violations[kill];
        std::cout << "VIOLATION " << cases[i].Id() << ": ";
        for (std::size_t v = 0; v < verdict.violations.size(); ++v) {
          std::cout << (v ? "; " : "") << verdict.violations[v];
        }
        std::cout << "\n";
      }
      std::cout << outcomes[i].details;
    }
    const std::string name = ProgramName(scenario) + " " + scenario.name;
    std::cout << name << ": " << counts[0] << " cases, " << swept.kept.size()
              << " kept calls, " << violations[0] << " violations\n"
              << name << " SIGKILL: " << counts[1] << " cases, "
              << violations[1] << " violations, " << left
              << " temporary files left\n";
    total_cases += cases.size();
    total_kept += swept.kept.size();
    total_violations += violations[0] + violations[1];
    total_left += left;
  }
  if (!found) throw std::runtime_error("no scenario " + options.scenario);
  if (!options.one_case.empty() && total_cases == 0) {
    throw std::runtime_error("no case " + options.one_case +
                             ": the run without a fault made no such call on "
                             "its files");
  }
  const std::chrono::duration<double> took =
      std::chrono::steady_clock::now() - start;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", took.count());
  std::cout << "sweep: " << total_cases << " cases, " << total_kept
            << " kept calls, " << total_violations << " violations, "
            << total_left << " temporary files left after SIGKILL, " << seconds
            << " s\n";
  return total_violations == 0 ? 0 : 1;
}

}  // namespace
}  // namespace mapper::testing

int main(int argc, char** argv) {
  try {
    return mapper::testing::Sweep(mapper::testing::ParseOptions(argc, argv));
  } catch (const std::exception& failure) {
    std::cout << failure.what() << "\n";
    return 1;
  }
}
