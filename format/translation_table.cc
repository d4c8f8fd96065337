#include "format/translation_table.h"

#include <cstring>

#include "format/text_lines.h"

namespace mapper {
namespace {

// "00" to "99": numbers are written two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

void WriteDigitPair(char* at, unsigned below_100) {
  std::memcpy(at, &kDigitPairs[2 * below_100], 2);
}

// Writes the decimal digits of n so that they end just before end; gives
// where they begin.
char* WriteDigitsBefore(char* end, unsigned n) {
  for (; n >= 100; n /= 100) WriteDigitPair(end -= 2, n % 100);
  if (n >= 10) {
    WriteDigitPair(end -= 2, n);
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

}  // namespace

EntryLine::EntryLine(unsigned char code, std::int16_t value,
                     std::string_view comment) {
  // " ccc  vvvvvvv x ": code in three digits, value right-aligned in seven.
  constexpr std::string_view kFields = " 000          ? ";
  static_assert(kFields.size() == kFieldsLength);
  kFields.copy(text_.data(), kFieldsLength);
  text_[1] = static_cast<char>('0' + code / 100);
  WriteDigitPair(&text_[2], code % 100u);
  const int magnitude = value < 0 ? -value : value;
  char* const digits =
      WriteDigitsBefore(&text_[13], static_cast<unsigned>(magnitude));
  if (value < 0) digits[-1] = '-';
  text_[14] = static_cast<char>(code);
  size_ = kFieldsLength +
          comment.copy(text_.data() + kFieldsLength, kCommentLength);
  kLineEnd.copy(text_.data() + size_, kLineEnd.size());
}

std::vector<std::string_view> TableFileLines(std::string_view contents) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (contents.starts_with(kByteOrderMark)) {
    contents.remove_prefix(kByteOrderMark.size());
  }
  return SplitTextLines(contents);
}

}  // namespace mapper
