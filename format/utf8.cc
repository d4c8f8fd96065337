/*
 * Checks UTF-8 one character at a time: the lead byte settles the length and the range of the
 * second byte, and IsUtf8 steps from character to character by the lengths found.
 */
#include "format/utf8.h"

namespace mapper {

std::size_t Utf8Length(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(text[k]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  // The range of the second byte shuts out the overlong forms, the
  // surrogates and what lies beyond U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is compared first, so byte(1) is not read past the end. ED A0 80 fails here, as A0 is
  // above 9F.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  return length;
}

bool IsUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = Utf8Length(bytes.substr(at));
    // Stopping at 0 also keeps the loop from standing still; empty input never enters it and
    // counts as UTF-8.
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace mapper
