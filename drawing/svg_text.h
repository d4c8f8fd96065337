#pragma once

#include <charconv>
#include <string_view>

#include "format/byte_sink.h"

namespace mapper {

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
