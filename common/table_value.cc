#include "common/table_value.h"

#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "common/stop.h"

namespace mapper {
namespace {

constexpr std::uint32_t kLargestNumber = 65535;
constexpr std::uint32_t kLargestNegated = 32768;

std::optional<int> DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

}  // namespace

std::optional<std::int16_t> ReadTableValue(std::string_view value_text) {
  // Tables in use may carry the minus sign anywhere in the columns, as the
  // exporter once read them: the number is read as if it were not there.
  // The text is read where it stands; a value is never worth a copy.
  const auto minus_signs = std::ranges::count(value_text, '-');
  if (minus_signs > 1) return std::nullopt;
  const bool negative = minus_signs == 1;

  constexpr std::string_view kAround = " -";
  const std::size_t first = value_text.find_first_not_of(kAround);
  if (first == std::string_view::npos) {
    if (negative) return std::nullopt;
    return 0;
  }
  const std::size_t last = value_text.find_last_not_of(kAround);
  // May hold the minus inside.
  std::string_view number = value_text.substr(first, last + 1 - first);
  if (number.front() == '+') {
    if (negative) return std::nullopt;
    number.remove_prefix(1);
  }
  int base = 10;
  if (!number.empty() && number.front() == '$') {
    base = 16;
    number.remove_prefix(1);
  }

  std::uint32_t magnitude = 0;
  std::size_t digits = 0;
  for (char c : number) {
    if (c == '-') continue;
    const std::optional<int> digit = DigitValue(c, base);
    if (!digit) return std::nullopt;
    magnitude = magnitude * static_cast<std::uint32_t>(base) +
                static_cast<std::uint32_t>(*digit);
    if (magnitude > kLargestNumber) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (negative) {
    if (magnitude > kLargestNegated) return std::nullopt;
    return static_cast<std::int16_t>(-static_cast<std::int32_t>(magnitude));
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(magnitude));
}

std::int16_t TableValueOrRefusal(std::string_view value_text,
                                 const EntryPlace& place) {
  if (const std::optional<std::int16_t> value = ReadTableValue(value_text)) {
    return *value;
  }
  throw Refusal(std::string(place.table_name) + " line " +
                std::to_string(place.line_number) + " (" +
                std::string(Traits(place.section).keyword) + " section): \"" +
                Cp437ToUtf8(value_text) + "\" is not a value.");
}

}  // namespace mapper
