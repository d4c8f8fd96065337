#include "format/table_value.h"

#include <array>
#include <string>

#include "base/stop.h"
#include "format/cp437.h"

namespace mapper {
namespace {

constexpr std::uint32_t kLargestNumber = 65535;
constexpr std::uint32_t kLargestNegated = 32768;

// What each character is worth as a digit; more than any base where it is
// no digit, so that one comparison with the base takes or refuses it.
constexpr std::array<std::uint8_t, 256> kDigitWorth = [] {
  std::array<std::uint8_t, 256> worth;
  worth.fill(16);
  for (std::uint8_t i = 0; i < 10; ++i) worth['0' + i] = i;
  for (std::uint8_t i = 0; i < 6; ++i) {
    worth['A' + i] = worth['a' + i] = static_cast<std::uint8_t>(10 + i);
  }
  return worth;
}();

// Out of line: TableValueOrRefusal then needs no frame for the message's
// strings on the way of every good value.
[[noreturn]] void RefuseValue(std::string_view value_text,
                              const EntryPlace& place) {
  throw Refusal(std::string(place.table_name) + " line " +
                std::to_string(place.line_number) + " (" +
                std::string(Traits(place.section).keyword) + " section): \"" +
                Cp437ToUtf8(value_text) + "\" is not a value.");
}

}  // namespace

std::optional<std::int16_t> ReadTableValue(std::string_view value_text) {
  // One pass over the few bytes, with nothing copied: every entry of every
  // table comes through here.
  const char* at = value_text.data();
  const char* const end = at + value_text.size();
  // Tables in use may carry the minus sign anywhere in the columns, as the
  // exporter once read them: the number is read as if it were not there.
  int minus_signs = 0;
  const auto skip_blanks_and_minus_signs = [&] {
    for (; at != end; ++at) {
      if (*at == '-') {
        ++minus_signs;
      } else if (*at != ' ') {
        return;
      }
    }
  };

  skip_blanks_and_minus_signs();
  if (at == end) {
    if (minus_signs > 0) return std::nullopt;
    return 0;
  }
  const bool plus = *at == '+';
  if (plus) ++at;
  unsigned base = 10;
  if (at != end && *at == '$') {
    base = 16;
    ++at;
  }
  std::uint32_t magnitude = 0;
  std::size_t digits = 0;
  for (; at != end && *at != ' '; ++at) {
    if (*at == '-') {
      ++minus_signs;
      continue;
    }
    const unsigned digit = kDigitWorth[static_cast<unsigned char>(*at)];
    if (digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > kLargestNumber) return std::nullopt;
    ++digits;
  }
  skip_blanks_and_minus_signs();
  // A blank inside the number leaves more behind it.
  if (at != end || digits == 0 || minus_signs > 1) return std::nullopt;
  if (minus_signs == 1) {
    if (plus || magnitude > kLargestNegated) return std::nullopt;
    return static_cast<std::int16_t>(-static_cast<std::int32_t>(magnitude));
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(magnitude));
}

std::int16_t TableValueOrRefusal(std::string_view value_text,
                                 const EntryPlace& place) {
  if (const std::optional<std::int16_t> value = ReadTableValue(value_text)) {
    return *value;
  }
  RefuseValue(value_text, place);
}

}  // namespace mapper
