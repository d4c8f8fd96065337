#pragma once

#include <string>
#include <string_view>

namespace mapper {

// Text of the files (names as typed, code page 437 comments turned into
// UTF-8 before) made safe inside an XML element or an attribute. UTF-8
// stays as it is; a byte that is no part of a character XML takes (a name
// typed in another code page: "\xE9") shows as those four characters, so
// that any name gives a well-formed picture.
std::string XmlEscaped(std::string_view text);

// A map character as code page 437 shows it, in UTF-8: "A", "░".
std::string CharacterText(unsigned char code);

}  // namespace mapper
