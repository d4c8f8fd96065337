/*
 * Checks that printable text, UTF-8 included, passes unchanged and that control bytes come out
 * escaped.
 */
#include "format/shown_text.h"

#include <gtest/gtest.h>

namespace mapper {
namespace {

TEST(ShownTextTest, EscapesWhatWouldBreakOrCutARow) {
  // The length given for "x\0y" keeps its NUL from ending the text.
  const struct {
    std::string text;
    std::string shown;
  } kCases[] = {
      {"plain \u4e00 text", "plain \u4e00 text"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {std::string("x\0y", 3), "x\\u0000y"},
      {"\x1b[2J\x7f", "\\u001b[2J\\u007f"},
  };
  for (const auto& c : kCases) EXPECT_EQ(ShownText(c.text), c.shown);
}

}  // namespace
}  // namespace mapper
