#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mapper {

// A glyph as the UTF-8 bytes a terminal takes: the first `size` of the four,
// which are copied all at once wherever that is cheaper. Eight bytes in all,
// so that finding one in a table is a shift.
struct alignas(8) Utf8Glyph {
  char bytes[4];
  std::uint8_t size;
};

constexpr Utf8Glyph EncodeUtf8(char32_t code_point) {
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (code_point < 0x80) return {{byte(code_point)}, 1};
  if (code_point < 0x800) {
    return {{byte(0xC0 | (code_point >> 6)), byte(0x80 | (code_point & 0x3F))},
            2};
  }
  if (code_point < 0x10000) {
    return {{byte(0xE0 | (code_point >> 12)),
             byte(0x80 | ((code_point >> 6) & 0x3F)),
             byte(0x80 | (code_point & 0x3F))},
            3};
  }
  return {{byte(0xF0 | (code_point >> 18)),
           byte(0x80 | ((code_point >> 12) & 0x3F)),
           byte(0x80 | ((code_point >> 6) & 0x3F)),
           byte(0x80 | (code_point & 0x3F))},
          4};
}

// The glyph that code page 437 shows for each byte, in UTF-8: looked up
// rather than encoded.
extern const std::array<Utf8Glyph, 256> kCp437Utf8;

// Whether all eight bytes of a word are printable ASCII, 0x20 to 0x7E, which
// code page 437 and UTF-8 write alike. Taking 0x20 from each byte sets the top
// bit of one below 0x20 and of 0xFF, adding 1 that of one from 0x7F to 0xFE;
// a borrow or carry into the next byte comes only from a byte found itself.
constexpr bool AllPrintableAscii(std::uint64_t bytes) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101;
  constexpr std::uint64_t kTopBits = kEachByte * 0x80;
  return (((bytes - kEachByte * 0x20) | (bytes + kEachByte)) & kTopBits) == 0;
}

// Code page 437 text as the UTF-8 a modern terminal shows.
std::string Cp437ToUtf8(std::string_view cp437);
// The same without its trailing blanks: a table entry's comment as the
// pictures and the Tiled map show it.
std::string TrimmedUtf8(std::string_view cp437);

}  // namespace mapper
