/*
 * Takes a program's description and its words from parsing to exit status. A usage error ends with
 * a message and status 64; help and version texts go to the report output; a run gets a console on
 * standard output or standard error and goes through RunProgram. The usage text is put together
 * from the program's own texts and its option table, followed by the common options.
 */
#include "run/program.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "run/run_program.h"
#include "screen/report_output.h"

namespace mapper {
namespace {

// sysexits.h's EX_USAGE; 2 would read as the system's "no such file".
constexpr int kUsageStatus = 64;

// These entries only supply rows of the usage text; the parser is given the program's own options
// alone.
constexpr Option kCommonOptions[] = {
    {"--help", 'h', "", "show this help and exit"},
    {"--version", 0, "", "show the version and exit"},
    {"--", 0, "", "end the options: a name after it may begin with '-'"},
};

std::string OptionColumn(const Option& option) {
  // "-n, --dry-run", or the long name alone under the others' long names.
  std::string column = "    ";
  // The four blanks are as wide as "-n, ", so long names line up with or without a letter.
  if (option.letter != 0) {
    column[0] = '-';
    column[1] = option.letter;
    column[2] = ',';
  }
  column += option.name;
  if (!option.value_name.empty()) {
    column += ' ';
    column += option.value_name;
  }
  return column;
}

std::string OptionRows(std::span<const Option> own) {
  std::vector<Option> options(own.begin(), own.end());
  options.insert(options.end(), std::begin(kCommonOptions),
                 std::end(kCommonOptions));
  // Measures all the columns first, so that the help texts start in one column: "-o, --output
  // FILE" is 17 wide, so "-n, --dry-run", 13 wide, gets 4 blanks more.
  std::size_t width = 0;
  for (const Option& option : options) {
    width = std::max(width, OptionColumn(option).size());
  }
  std::string rows;
  for (const Option& option : options) {
    std::string column = OptionColumn(option);
    column.resize(width, ' ');
    rows += "  " + column + "  " + std::string(option.help) + "\n";
  }
  return rows;
}

int Show(std::string_view program, const std::string& text) {
  // Flushed before the check, so that a failed write is known when TellLostReport looks for one
  // and can turn status 0 into the error's number.
  ReportOutput() << text << std::flush;
  return TellLostReport(program, 0);
}

}  // namespace

std::string UsageText(const Program& program) {
  const std::string name(program.name);
  return "Usage: " + name + " [OPTION]... " + std::string(program.synopsis) +
         "\n" + std::string(program.summary) + "\n" +
         std::string(program.names) + "\nOptions:\n" +
         OptionRows(program.options) +
         "\nExample: " + std::string(program.example) + "\n\nThe manual: man " +
         name + "\n";
}

std::string VersionLine(const Program& program) {
  return std::string(program.name) + " " + MAPPER_VERSION + "\n";
}

int RunCommandLine(const Program& program,
                   std::span<const std::string_view> words) {
  CommandLine line;
  try {
    line = ParseCommandLine(words, program.options);
    // Checked before the request is looked at, so options that cannot go together are an error
    // even beside --help.
    if (program.check_usage != nullptr) program.check_usage(line);
  } catch (const UsageError& error) {
    const std::string name(program.name);
    const std::string text =
        name + ": " + error.message + "\nTry '" + name + " --help'.\n";
    std::fputs(text.c_str(), stderr);
    return kUsageStatus;
  }
  switch (line.request) {
    case CommandLine::Request::kHelp:
      return Show(program.name, UsageText(program));
    case CommandLine::Request::kVersion:
      return Show(program.name, VersionLine(program));
    case CommandLine::Request::kRun:
      break;
  }
  // Reached only for a run; help and version have returned above and always use the report output.
  if (program.report_on_standard_error != nullptr &&
      program.report_on_standard_error(line)) {
    // Keys are never waited for here: no input to read them from.
    Console console(std::cerr, -1, Rendering::kPlain);
    // Capturing by reference is enough, since RunProgram calls the steps before it returns, while
    // the console and line still exist.
    return RunProgram(program.name, console,
                      [&] { program.run(console, line); });
  }
  Console console = Console::ForStandardStreams();
  return RunProgram(program.name, console, [&] { program.run(console, line); });
}

}  // namespace mapper
