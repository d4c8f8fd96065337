#include "run/command_line.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace mapper {
namespace {

constexpr Option kHelp = {"--help", 'h', "", ""};
constexpr Option kVersion = {"--version", 0, "", ""};

// The option of that long name or letter, the program's own or --help and
// --version; nullptr for none. Long names are matched whole: no
// abbreviations.
template <typename Matches>
const Option* Find(std::span<const Option> options, Matches matches) {
  for (const Option* common : {&kHelp, &kVersion}) {
    if (matches(*common)) return common;
  }
  const auto found = std::find_if(options.begin(), options.end(), matches);
  return found == options.end() ? nullptr : &*found;
}

// Notes an option given; the first of --help and --version is what the
// line asks for.
void Take(CommandLine& line, const Option& option, std::string_view value) {
  if (&option == &kHelp || &option == &kVersion) {
    if (line.request == CommandLine::Request::kRun) {
      line.request = &option == &kHelp ? CommandLine::Request::kHelp
                                       : CommandLine::Request::kVersion;
    }
    return;
  }
  line.options.emplace_back(option.name, value);
}

UsageError NeedsValue(std::string_view given, const Option& option) {
  return UsageError{"option '" + std::string(given) + "' needs a " +
                    std::string(option.value_name)};
}

// "--name", "--name=value" or "--name" and its value in the next word.
void TakeLong(CommandLine& line, std::span<const std::string_view> words,
              std::size_t& k, std::span<const Option> options) {
  const std::string_view word = words[k];
  const std::size_t equals = word.find('=');
  const std::string_view key = word.substr(0, equals);
  const Option* option =
      Find(options, [&](const Option& known) { return known.name == key; });
  if (option == nullptr) {
    throw UsageError{"unknown option '" + std::string(word) + "'"};
  }
  if (option->value_name.empty()) {
    if (equals != std::string_view::npos) {
      throw UsageError{"option '" + std::string(key) + "' takes no value"};
    }
    Take(line, *option, "");
  } else if (equals != std::string_view::npos) {
    Take(line, *option, word.substr(equals + 1));
  } else if (k + 1 < words.size()) {
    Take(line, *option, words[++k]);
  } else {
    throw NeedsValue(key, *option);
  }
}

// "-abc": letters, the first that takes a value taking the rest of the word
// or, where nothing follows it, the next word.
void TakeShort(CommandLine& line, std::span<const std::string_view> words,
               std::size_t& k, std::span<const Option> options) {
  const std::string_view word = words[k];
  for (std::size_t at = 1; at < word.size(); ++at) {
    const char letter = word[at];
    const Option* option = Find(
        options, [&](const Option& known) { return known.letter == letter; });
    if (option == nullptr) {
      // A letter outside ASCII is named whole, not by its first byte.
      std::size_t end = at + 1;
      while (end < word.size() && (word[end] & 0xC0) == 0x80) ++end;
      throw UsageError{"unknown option '-" +
                       std::string(word.substr(at, end - at)) + "'"};
    }
    if (option->value_name.empty()) {
      Take(line, *option, "");
    } else if (at + 1 < word.size()) {
      Take(line, *option, word.substr(at + 1));
      return;
    } else if (k + 1 < words.size()) {
      Take(line, *option, words[++k]);
      return;
    } else {
      throw NeedsValue(std::string{'-', letter}, *option);
    }
  }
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
    } else if (word == "--") {
      options_ended = true;
    } else if (word.starts_with("--")) {
      TakeLong(line, words, k, options);
    } else {
      TakeShort(line, words, k, options);
    }
  }
  return line;
}

}  // namespace mapper
