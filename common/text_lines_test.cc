/*
 * Runs SplitTextLines over short texts that mix the three line ends, and over two long lines. Each
 * expected list holds the lines without their line ends.
 */
#include "common/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapper {
namespace {

struct SplitCase {
  std::string text;
  std::vector<std::string_view> lines;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.text);
}

class SplitTextLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextLinesTest, EndsLinesAtCrCrLfAndLoneLf) {
  EXPECT_EQ(SplitTextLines(GetParam().text), GetParam().lines);
}

// In "a\n\rb" the LF and the CR each end a line, as only CR before LF counts as one end;
// "a\r\r\nb" has an empty line between its two ends. The "\x1A" literal stops before "b", which
// would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTextLinesTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}},
                      SplitCase{"a\r\nb", {"a", "b"}},
                      SplitCase{"a\r\nb\r\n", {"a", "b"}},
                      SplitCase{"a\rb\nc", {"a", "b", "c"}},
                      SplitCase{"a\n\rb", {"a", "", "b"}},
                      SplitCase{"\r\n\r\n", {"", ""}},
                      SplitCase{"a\r\r\nb", {"a", "", "b"}},
                      SplitCase{std::string("a\x1A") + "b\r\nc",
                                {"a\x1A"
                                 "b",
                                 "c"}}));

TEST(SplitTextLines, KeepsLongLinesWhole) {
  const std::string line(1000, 'x');
  const auto lines = SplitTextLines(line + "\r\n" + line);
  // The views point into a temporary string that is gone by now, so only their number and lengths
  // may be checked.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].size(), 1000u);
}

}  // namespace
}  // namespace mapper
