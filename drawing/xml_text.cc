#include "drawing/xml_text.h"

#include <cstddef>

#include "format/cp437.h"
#include "format/utf8.h"

namespace mapper {
namespace {

// The length of the UTF-8 character at the start of the text that XML takes
// (not U+FFFE or U+FFFF either), or 0 where there is none.
std::size_t CharacterLength(std::string_view text) {
  const std::size_t length = Utf8Length(text);
  const bool non_character = length == 3 &&
                             static_cast<unsigned char>(text[0]) == 0xEF &&
                             static_cast<unsigned char>(text[1]) == 0xBF &&
                             static_cast<unsigned char>(text[2]) >= 0xBE;
  return non_character ? 0 : length;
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
