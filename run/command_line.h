#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mapper {

// An option a program takes besides --help, --version and --.
struct Option {
  std::string_view name;        // "--dry-run"
  char letter;                  // 'n' for -n, or 0
  std::string_view value_name;  // "FILE" for one that takes a value
  std::string_view help;        // its line in the usage text
};

// What a command line asks for.
struct CommandLine {
  enum class Request { kRun, kHelp, kVersion };
  Request request = Request::kRun;
  // The names, in their order, wherever the options stood among them.
  std::vector<std::string_view> names;
  // Each option given, by its long name, with its value ("" for a flag).
  std::vector<std::pair<std::string_view, std::string_view>> options;

  bool Has(std::string_view option) const;
  // The value of the option's last occurrence, or the fallback.
  std::string_view Value(std::string_view option,
                         std::string_view fallback) const;
};

// A command line the program cannot take; what is wrong, without the
// program's name.
struct UsageError {
  std::string message;
};

// Reads the words after the program's name as getopt_long would, without
// abbreviations: "--" ends the options; "-" alone is a name; "--name" or
// "--name=value" is a long option, "-abc" a bundle of letters, the first
// that takes a value taking the rest of the word ("-oFILE") or the next
// word. An option not of the program's, --help (-h) or --version, a value
// given to a flag or a value missing is a UsageError.
CommandLine ParseCommandLine(std::span<const std::string_view> words,
                             std::span<const Option> options);

}  // namespace mapper
