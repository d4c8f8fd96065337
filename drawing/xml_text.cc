#include "drawing/xml_text.h"

#include <cstddef>

#include "format/cp437.h"

namespace mapper {
namespace {

// The length of the UTF-8 character at the start of the text that XML takes
// (no surrogate, U+FFFE or U+FFFF), or 0 where there is none.
std::size_t CharacterLength(std::string_view text) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(text[k]);
  };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range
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
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  }
  if (lead == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE) return 0;
  return length;
}

void AppendByteText(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

}  // namespace

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (std::size_t k = 0; k < text.size();) {
    const char c = text[k];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // XML takes no control characters but tab and line ends.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
          out += ' ';
          break;
        }
        const std::size_t length = CharacterLength(text.substr(k));
        if (length == 0) {
          AppendByteText(out, static_cast<unsigned char>(c));
          ++k;
        } else {
          out += text.substr(k, length);
          k += length;
        }
        continue;
    }
    ++k;
  }
  return out;
}

std::string CharacterText(unsigned char code) {
  return Cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&code), 1));
}

}  // namespace mapper
