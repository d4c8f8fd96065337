#include "drawing/xml_text.h"

#include "format/cp437.h"

namespace mapper {

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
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
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string CharacterText(unsigned char code) {
  return Cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&code), 1));
}

}  // namespace mapper
