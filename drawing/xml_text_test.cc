/*
 * Passes short byte strings to XmlEscaped and CharacterText and compares the results byte for byte
 * with literals, so expected text outside ASCII is spelled in hexadecimal.
 */
#include "drawing/xml_text.h"

#include <gtest/gtest.h>

namespace mapper {
namespace {

TEST(XmlEscaped, EscapesMarkupAndBlanksControlCharacters) {
  // The length 10 given to string_view keeps the final NUL, where a plain literal would end before
  // it; that NUL and the bell each turn into one blank.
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

// Names as other systems type them: the picture stays well-formed UTF-8,
// and each stray byte shows.
TEST(XmlEscaped, ShowsEachByteThatIsNoCharacterAsItsNumber) {
  // A rejected sequence is passed over one byte at a time, so the cut \xE2\x96 gives two escapes,
  // and the less-than sign after \xFF is still escaped as markup.
  const std::pair<std::string_view, std::string_view> kCases[] = {
      {"CAMPAGNE_\xE9t\xE9.DAT", "CAMPAGNE_\\xE9t\\xE9.DAT"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // UTF-8 as it is
      {"cut \xE2\x96", "cut \\xE2\\x96"},
      {"\xE2\x96 then A", "\\xE2\\x96 then A"},
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
      {"not XML \xEF\xBF\xBF", "not XML \\xEF\\xBF\\xBF"},
      {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
      {"\xF0\x9F\x97\xBA map", "\xF0\x9F\x97\xBA map"},
      {"\xFF<", "\\xFF&lt;"},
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
