#pragma once

#include <string>
#include <string_view>

namespace mapper {

// The Unicode glyph that code page 437 shows for a byte.
char32_t Cp437Glyph(unsigned char byte);

void AppendUtf8(std::string& out, char32_t code_point);

// Code page 437 text as the UTF-8 a modern terminal shows.
std::string Cp437ToUtf8(std::string_view cp437);

}  // namespace mapper
