#include "drawing/xml_text.h"

#include <gtest/gtest.h>

namespace mapper {
namespace {

TEST(XmlEscaped, EscapesMarkupAndBlanksControlCharacters) {
  const std::pair<std::string_view, std::string_view> kCases[] = {
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c'"},
      {"tab\tline\nend", "tab\tline\nend"},
      {std::string_view("bell\a nul\0", 10), "bell  nul "},
      {"\xE2\x96\x91 UTF-8", "\xE2\x96\x91 UTF-8"},
  };
  for (const auto& [text, escaped] : kCases) {
    EXPECT_EQ(XmlEscaped(text), escaped) << text;
  }
}

TEST(CharacterText, ShowsACodeAsCodePage437Does) {
  EXPECT_EQ(CharacterText('A'), "A");
  EXPECT_EQ(CharacterText(0xB0), "\xE2\x96\x91");  // light shade
}

}  // namespace
}  // namespace mapper
