#pragma once

#include <string>
#include <string_view>

namespace mapper {

// Text of the files (names as typed, code page 437 comments turned into
// UTF-8 before) made safe inside an XML element or an attribute.
std::string XmlEscaped(std::string_view text);

// A map character as code page 437 shows it, in UTF-8: "A", "░".
std::string CharacterText(unsigned char code);

}  // namespace mapper
