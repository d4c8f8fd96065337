#include "common/translation_table.h"

namespace mapper {

LineClass ClassifyLine(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) {
    return LineClass::kComment;
  }
  if (line.front() == '#') return LineClass::kComment;
  if (line.front() == '!') return LineClass::kSection;
  return LineClass::kEntry;
}

std::optional<EntryFields> SplitEntryLine(std::string_view line) {
  if (line.size() < 15) return std::nullopt;
  return EntryFields{
      line.substr(7, 6), static_cast<unsigned char>(line[14]),
      line.size() > 16 ? line.substr(16, kCommentLength) : std::string_view{}};
}

std::optional<std::int16_t> ParseTableNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The text is at most a few digits long, so 32 bits never overflow here;
  // unsigned keeps the arithmetic defined for any length.
  std::uint32_t number = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    number = number * static_cast<std::uint32_t>(base) +
             static_cast<std::uint32_t>(digit);
  }
  if (negative) number = 0u - number;
  return static_cast<std::int16_t>(number & 0xFFFF);
}

}  // namespace mapper
