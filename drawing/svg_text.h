#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "format/byte_sink.h"

namespace mapper {

// What every SVG file of the programs begins with: the XML declaration and
// the <svg> tag, the picture's size in pixels and the units its view box
// spans ("X Y WIDTH HEIGHT").
inline std::string SvgOpening(int width, int height,
                              std::string_view view_box) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" viewBox=\"" + std::string(view_box) +
         "\" font-family=\"sans-serif\">";
}

// SVG text written into a sink piece by piece, numbers as their digits; the
// sink gathers the pieces (a staged file does).
class SvgText {
 public:
  explicit SvgText(ByteSink& sink) : sink_(sink) {}

  SvgText& operator<<(std::string_view piece) {
    sink_.Write(piece);
    return *this;
  }
  SvgText& operator<<(long number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return *this << std::string_view(digits, end);
  }
  SvgText& operator<<(int number) { return *this << static_cast<long>(number); }

 private:
  ByteSink& sink_;
};

}  // namespace mapper
