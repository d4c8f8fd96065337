#pragma once

#include <span>
#include <string_view>

#include "run/command_line.h"
#include "screen/console.h"

namespace mapper {

// What makes a program of the project: its name, its texts and its steps.
struct Program {
  std::string_view name;
  std::string_view synopsis;  // the names after the options: "[MAPBASE ...]"
  std::string_view summary;   // what it does, in two lines
  std::string_view names;     // one line for each name, with its default
  std::span<const Option> options;  // besides --help, --version and --
  std::string_view example;         // a command line
  // The steps, given the console and the command line that asks for a run.
  void (*run)(Console& console, const CommandLine& line);
  // Throws a UsageError for options the program cannot take together;
  // none where it takes any.
  void (*check_usage)(const CommandLine& line) = nullptr;
  // Whether the command line gives standard output to what the run writes
  // there, so that the screen goes to standard error; never where none.
  bool (*report_on_standard_error)(const CommandLine& line) = nullptr;
};

// Each program's own, defined in its folder; the one main runs it.
extern const Program kThisProgram;

// The usage text of --help.
std::string UsageText(const Program& program);

// The line of --version.
std::string VersionLine(const Program& program);

// What main does: the command line read, then the help, the version or the
// run, which RunProgram shows and ends; gives the exit status. A usage error
// is one line on standard error and status 64.
int RunCommandLine(const Program& program,
                   std::span<const std::string_view> words);

}  // namespace mapper
