/*
 * Tests the command-line parser with a table of one flag and one option that takes a value. The
 * first tests look at the parsed fields directly. The last runs many short command lines through
 * Describe, which turns either a parse or its usage error into one string, so that accepted and
 * refused lines are compared in the same way.
 */
#include "run/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapper {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Request = CommandLine::Request;

// One option of each kind: the empty value name makes --dry-run a flag, while "FILE" makes
// --output take a value and is also the word its error message ends with.
constexpr Option kOptions[] = {
    {"--dry-run", 'n', "", "write nothing"},
    {"--output", 'o', "FILE", "write there"},
};

// The vector is gone when this returns, but the characters its views point to are not: the tests
// pass string literals, which last as long as the program. Words made from temporary strings would
// leave the result's views dangling.
CommandLine Parse(std::vector<std::string_view> words) {
  return ParseCommandLine(words, kOptions);
}

// The line as a word: the request, each option and each name, in order,
// or the usage error.
std::string Describe(std::vector<std::string_view> words) {
  // UsageError is a plain struct, not a std::exception, so it has to be caught by its own type.
  try {
    const CommandLine line = Parse(words);
    std::string text = line.request == Request::kRun    ? "run"
                       : line.request == Request::kHelp ? "help"
                                                        : "version";
    for (const auto& [name, value] : line.options) {
      text += " " + std::string(name);
      // The "=" is written even before an empty value, so "--output=" gives "run --output=".
      if (name == "--output") text += "=" + std::string(value);
    }
    // The quotes keep a name apart from an option that reads the same.
    for (const std::string_view name : line.names) {
      text += " '" + std::string(name) + "'";
    }
    return text;
  } catch (const UsageError& error) {
    return "error: " + error.message;
  }
}

TEST(ParseCommandLine, OptionsMayStandAnywhereAmongTheNames) {
  // "-o" takes "37.svg" as its value, so that word is missing from the names; "--output=x.svg"
  // comes later and replaces it as the value.
  const CommandLine line = Parse({"-n", "37", "--dry-run", "T.TBL", "-o",
                                  "37.svg", "M.DAT", "--output=x.svg"});
  EXPECT_EQ(line.request, Request::kRun);
  EXPECT_THAT(line.names, ElementsAre("37", "T.TBL", "M.DAT"));
  EXPECT_TRUE(line.Has("--dry-run"));
  EXPECT_EQ(line.Value("--output", "-"), "x.svg") << "the last one counts";
}

TEST(ParseCommandLine, NamesThatLookLikeOptions) {
  EXPECT_THAT(Parse({"--", "-n", "--help"}).names, ElementsAre("-n", "--help"));
  EXPECT_THAT(Parse({"-", "./-n"}).names, ElementsAre("-", "./-n"));
  EXPECT_THAT(Parse({"", "x"}).names, ElementsAre("", "x"))
      << "an empty name stays, to take its default";
  // "-o" takes the next word whatever it looks like, so "-n" is used up as a file name and never
  // sets --dry-run.
  const CommandLine line = Parse({"-o", "-n"});
  EXPECT_EQ(line.Value("--output", ""), "-n") << "a value is never an option";
  EXPECT_FALSE(line.Has("--dry-run"));
}

TEST(ParseCommandLine, TheFirstOfHelpAndVersionIsTheRequest) {
  EXPECT_EQ(Parse({"--help"}).request, Request::kHelp);
  EXPECT_EQ(Parse({"x", "-h"}).request, Request::kHelp);
  EXPECT_EQ(Parse({"--version"}).request, Request::kVersion);
  EXPECT_EQ(Parse({"--version", "--help"}).request, Request::kVersion);
  // After "--" the word "--help" is a name, so the request stays a run.
  EXPECT_EQ(Parse({"--", "--help"}).request, Request::kRun);
  EXPECT_THAT(Parse({}).names, IsEmpty());
}

// In "-noA.svg" the letter n is a flag, so reading goes on to o, which takes the rest, "A.svg". An
// unknown option after --help is still an error, so the whole line is read before a request
// counts.
TEST(ParseCommandLine, OptionFormsAsGetoptLongTakesThem) {
  const struct {
    std::vector<std::string_view> words;
    std::string line;
  } cases[] = {
      // A value: attached, after =, or the next word, whatever it is.
      {{"-oA.svg"}, "run --output=A.svg"},
      {{"-o", "A.svg"}, "run --output=A.svg"},
      {{"--output=A.svg"}, "run --output=A.svg"},
      {{"--output", "A.svg"}, "run --output=A.svg"},
      {{"--output=a=b"}, "run --output=a=b"},
      {{"--output="}, "run --output="},
      {{"-o-"}, "run --output=-"},
      {{"-o", "--", "x"}, "run --output=-- 'x'"},
      // Bundled letters; the first that takes a value takes the rest.
      {{"-nh"}, "help --dry-run"},
      {{"-hn", "37"}, "help --dry-run '37'"},
      {{"-noA.svg"}, "run --dry-run --output=A.svg"},
      {{"-no", "A.svg", "x"}, "run --dry-run --output=A.svg 'x'"},
      {{"-on"}, "run --output=n"},
      // Usage errors, even where --help was asked for.
      {{"--help=x"}, "error: option '--help' takes no value"},
      {{"--version=1"}, "error: option '--version' takes no value"},
      {{"--dry-run=1"}, "error: option '--dry-run' takes no value"},
      {{"--dry-run="}, "error: option '--dry-run' takes no value"},
      {{"--frobnicate"}, "error: unknown option '--frobnicate'"},
      {{"--frob=x"}, "error: unknown option '--frob=x'"},
      {{"37", "-x"}, "error: unknown option '-x'"},
      {{"-nx"}, "error: unknown option '-x'"},
      {{"-hx"}, "error: unknown option '-x'"},
      {{"-n\xC3\xA9"}, "error: unknown option '-\xC3\xA9'"},
      {{"--help", "--bad"}, "error: unknown option '--bad'"},
      {{"-o"}, "error: option '-o' needs a FILE"},
      {{"-no"}, "error: option '-o' needs a FILE"},
      {{"--output"}, "error: option '--output' needs a FILE"},
      // No abbreviations of long names.
      {{"--dry"}, "error: unknown option '--dry'"},
      {{"--out=A.svg"}, "error: unknown option '--out=A.svg'"},
      {{"--h"}, "error: unknown option '--h'"},
  };
  // The first word labels a failure, so each case needs at least one word.
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(c.words), c.line) << c.words.front();
  }
}

}  // namespace
}  // namespace mapper
