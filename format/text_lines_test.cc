/*
 * Holds the whole-text splitter and the block splitter to the same expected lines. Both
 * parameterised suites draw on kTexts; the block suite cuts a text into blocks, feeds them through
 * SplitInBlocks and compares the lines that LineAssembler has rebuilt. Separate tests cover long
 * lines and CRs at the edge of a block.
 */
#include "format/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapper {
namespace {

struct SplitCase {
  std::string text;
  std::vector<std::string> lines;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.text);
}

// LF CR is two line ends, unlike CR LF, so "a\n\rb" has an empty line in the middle. The last text
// and its expected line are broken after \x1A because a hex escape takes in every hex digit that
// follows, and 'b' is one.
const std::vector<SplitCase> kTexts = {
    {"", {}},
    {"a", {"a"}},
    {"a\r\nb", {"a", "b"}},
    {"a\r\nb\r\n", {"a", "b"}},
    {"a\rb\nc", {"a", "b", "c"}},
    {"a\n\rb", {"a", "", "b"}},
    {"\r\n\r\n", {"", ""}},
    {"a\r\r\nb", {"a", "", "b"}},
    {"a\r\n\nb", {"a", "", "b"}},
    {"ab\r\rcd\n\nef\r", {"ab", "", "cd", "", "ef"}},
    {std::string("a\x1A") + "b\r\nc",
     {"a\x1A"
      "b",
      "c"}}};

class SplitTextLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextLinesTest, EndsLinesAtCrCrLfAndLoneLf) {
  const std::vector<std::string_view> lines = SplitTextLines(GetParam().text);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
            GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitTextLinesTest,
                         ::testing::ValuesIn(kTexts));

TEST(SplitTextLines, KeepsLongLinesWhole) {
  const std::string line(1000, 'x');
  // The lines are views into a temporary string that is gone after this statement, so the checks
  // below may read sizes but no characters.
  const auto lines = SplitTextLines(line + "\r\n" + line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].size(), 1000u);
}

// Puts the pieces of each line together again.
class LineAssembler final : public LineReceiver {
 public:
  void Characters(std::string_view piece) override {
    EXPECT_FALSE(piece.empty());
    line_ += piece;
  }
  void LineEnd() override {
    lines.push_back(line_);
    line_.clear();
  }

  std::vector<std::string> lines;

 private:
  std::string line_;
};

// Finish has to follow the last block, or a last line without a line end would never reach the
// assembler.
std::vector<std::string> SplitInBlocks(const std::vector<std::string>& blocks) {
  LineAssembler assembler;
  BlockLineSplitter splitter(assembler);
  for (const std::string& block : blocks) splitter.Feed(block);
  splitter.Finish();
  return assembler.lines;
}

class BlockLineSplitterTest : public ::testing::TestWithParam<SplitCase> {};

// Every cut of the text into blocks of one size, down to single bytes, puts
// line ends on block boundaries somewhere.
TEST_P(BlockLineSplitterTest, GivesTheLinesOfTheWholeTextForAnyBlockSize) {
  const std::string& text = GetParam().text;
  for (std::size_t size = 1; size <= text.size(); ++size) {
    std::vector<std::string> blocks;
    for (std::size_t start = 0; start < text.size(); start += size) {
      blocks.push_back(text.substr(start, size));
    }
    EXPECT_EQ(SplitInBlocks(blocks), GetParam().lines) << "blocks of " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, BlockLineSplitterTest,
                         ::testing::ValuesIn(kTexts));

// An empty block leaves a pending CR in force, so "ab\r", "", "\ncd" still gives two lines. In
// "ab\r", "\n", "\ncd" the first LF uses the CR up and the second ends an empty line.
TEST(BlockLineSplitter, CrAtTheEndOfABlockTakesAnLfOpeningTheNextOne) {
  const struct {
    std::vector<std::string> blocks;
    std::vector<std::string> lines;
  } cases[] = {
      {{"ab\r", "\ncd"}, {"ab", "cd"}},
      {{"ab\r", "", "\ncd"}, {"ab", "cd"}},
      {{"ab\r", "\n", "\ncd"}, {"ab", "", "cd"}},
      {{"ab\r", "cd"}, {"ab", "cd"}},
      {{"ab\r", "\r\ncd"}, {"ab", "", "cd"}},
      {{"ab\n", "\ncd"}, {"ab", "", "cd"}},
      {{"ab\r"}, {"ab"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitInBlocks(c.blocks), c.lines)
        << ::testing::PrintToString(c.blocks);
  }
}

}  // namespace
}  // namespace mapper
