#include "files/file_access.h"

#include <gtest/gtest.h>

#include <string>

namespace mapper {
namespace {

struct SiblingCase {
  std::string target;
  std::string expected;
};

class SiblingNames : public ::testing::TestWithParam<SiblingCase> {};

TEST_P(SiblingNames, FitTheDirectoryWhateverTheTarget) {
  const SiblingCase& c = GetParam();
  const std::string name = SiblingName(c.target, "/", "XXXXXX");
  EXPECT_EQ(name, c.expected);
  EXPECT_LE(name.size() - (name.rfind('/') + 1), 255u);
}

const std::string kLong(255, 'a');
// 127 two-byte characters and one byte: 255 bytes.
const std::string kAccents = [] {
  std::string name;
  for (int k = 0; k < 127; ++k) name += "\xC3\xA9";
  return name + "x";
}();

INSTANTIATE_TEST_SUITE_P(
    Targets, SiblingNames,
    ::testing::Values(
        SiblingCase{"37.TER", ".37.TER.XXXXXX"},
        SiblingCase{"game/MISS037.DAT", "game/.MISS037.DAT.XXXXXX"},
        SiblingCase{"/a/" + kLong,
                    std::string("/a/.").append(247, 'a').append(".XXXXXX")},
        // 247 bytes would end inside the 124th character.
        SiblingCase{
            kAccents,
            std::string(".").append(kAccents, 0, 246).append(".XXXXXX")}));

}  // namespace
}  // namespace mapper
