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

constexpr Option kOptions[] = {
    {"--dry-run", 'n', "", "write nothing"},
    {"--output", 'o', "FILE", "write there"},
};

CommandLine Parse(std::vector<std::string_view> words) {
  return ParseCommandLine(words, kOptions);
}

std::string UsageErrorOf(std::vector<std::string_view> words) {
  try {
    Parse(words);
  } catch (const UsageError& error) {
    return error.message;
  }
  return "no usage error";
}

TEST(ParseCommandLine, OptionsMayStandAnywhereAmongTheNames) {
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
  const CommandLine line = Parse({"-o", "-n"});
  EXPECT_EQ(line.Value("--output", ""), "-n") << "a value is never an option";
  EXPECT_FALSE(line.Has("--dry-run"));
}

TEST(ParseCommandLine, TheFirstOfHelpAndVersionIsTheRequest) {
  EXPECT_EQ(Parse({"--help"}).request, Request::kHelp);
  EXPECT_EQ(Parse({"x", "-h"}).request, Request::kHelp);
  EXPECT_EQ(Parse({"--version"}).request, Request::kVersion);
  EXPECT_EQ(Parse({"--version", "--help"}).request, Request::kVersion);
  EXPECT_EQ(Parse({"--", "--help"}).request, Request::kRun);
  EXPECT_THAT(Parse({}).names, IsEmpty());
}

TEST(ParseCommandLine, UsageErrorsNameTheWord) {
  EXPECT_EQ(UsageErrorOf({"--frobnicate"}), "unknown option '--frobnicate'");
  EXPECT_EQ(UsageErrorOf({"37", "-x"}), "unknown option '-x'");
  EXPECT_EQ(UsageErrorOf({"-nh"}), "unknown option '-nh'");
  EXPECT_EQ(UsageErrorOf({"--dry"}), "unknown option '--dry'");
  EXPECT_EQ(UsageErrorOf({"--dry-run=yes"}),
            "option '--dry-run' takes no value");
  EXPECT_EQ(UsageErrorOf({"-o"}), "option '-o' needs a FILE");
  EXPECT_EQ(UsageErrorOf({"--help", "--bad"}), "unknown option '--bad'")
      << "a bad option is refused even after --help";
}

}  // namespace
}  // namespace mapper
