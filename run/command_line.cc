#include "run/command_line.h"

#include <algorithm>

namespace mapper {
namespace {

constexpr Option kHelp = {"--help", 'h', "", ""};
constexpr Option kVersion = {"--version", 0, "", ""};

bool Names(const Option& option, std::string_view word) {
  return word == option.name ||
         (option.letter != 0 && word.size() == 2 && word[1] == option.letter);
}

const Option* Find(std::string_view word, std::span<const Option> options) {
  const auto found =
      std::find_if(options.begin(), options.end(),
                   [&](const Option& option) { return Names(option, word); });
  return found == options.end() ? nullptr : &*found;
}

}  // namespace

bool CommandLine::Has(std::string_view option) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const auto& given) { return given.first == option; });
}

std::string_view CommandLine::Value(std::string_view option,
                                    std::string_view fallback) const {
  for (auto given = options.rbegin(); given != options.rend(); ++given) {
    if (given->first == option) return given->second;
  }
  return fallback;
}

CommandLine ParseCommandLine(std::span<const std::string_view> words,
                             std::span<const Option> options) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t k = 0; k < words.size(); ++k) {
    const std::string_view word = words[k];
    if (options_ended || word == "-" || !word.starts_with("-")) {
      line.names.push_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    // --name=value gives a value in the same word.
    const std::size_t equals =
        word.starts_with("--") ? word.find('=') : std::string_view::npos;
    const std::string_view key = word.substr(0, equals);
    // The first of --help and --version is what the line asks for.
    if (Names(kHelp, key) || Names(kVersion, key)) {
      if (line.request == CommandLine::Request::kRun) {
        line.request = Names(kHelp, key) ? CommandLine::Request::kHelp
                                         : CommandLine::Request::kVersion;
      }
      continue;
    }
    const Option* option = Find(key, options);
    if (option == nullptr) {
      throw UsageError{"unknown option '" + std::string(word) + "'"};
    }
    if (option->value_name.empty()) {
      if (equals != std::string_view::npos) {
        throw UsageError{"option '" + std::string(option->name) +
                         "' takes no value"};
      }
      line.options.emplace_back(option->name, "");
    } else if (equals != std::string_view::npos) {
      line.options.emplace_back(option->name, word.substr(equals + 1));
    } else if (k + 1 < words.size()) {
      line.options.emplace_back(option->name, words[++k]);
    } else {
      throw UsageError{"option '" + std::string(word) + "' needs a " +
                       std::string(option->value_name)};
    }
  }
  return line;
}

}  // namespace mapper
