#include "format/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace mapper {
namespace {

TEST(Utf8Test, TakesWhatAJsonReaderTakes) {
  const struct {
    std::string bytes;
    bool utf8;
  } kCases[] = {
      {"", true},
      {"37", true},
      {"lat\xC3\xA9in", true},
      {"\xE4\xB8\x80", true},       // 一
      {"\xF0\x9F\x97\xBA", true},   // U+1F5FA
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"lat\xE9in", false},         // Latin-1
      {"\xC3", false},              // cut short
      {"\xE4\xB8", false},          // cut short
      {"\xC0\xAF", false},          // overlong '/'
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xBF", false},              // a continuation alone
      {"\xC3\x28", false},          // no continuation
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8) << c.bytes;
  }
}

}  // namespace
}  // namespace mapper
