#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "format/segment.h"

namespace mapper {

// The value that an entry's value columns (8 to 13) hold, read the same way
// by both programs, or nothing when they hold no value. Blanks before and
// after the number do not count, and blanks only read 0. One "-" anywhere
// makes the number negative; a "+" may stand right before it. The number is
// decimal, -32768 to 65535, or "$" and hexadecimal digits, "$0" to "$FFFF"
// and, with a "-", down to "-$8000"; 32768 and above store the number less
// 65536. Anything else is no value: a letter, a blank inside the number, two
// signs, a sign or "$" without digits, a number out of range.
std::optional<std::int16_t> ReadTableValue(std::string_view value_text);

// Where an entry line stands in the table file, to point the user at it.
struct EntryPlace {
  std::string_view table_name;  // as typed
  std::size_t line_number;      // from 1
  SegmentKind section;
};

// The entry's value. Value columns that hold no value are refused with a
// message that names the place and shows the columns as they stand: a slip
// of the hand never reaches the mission file as some other number.
std::int16_t TableValueOrRefusal(std::string_view value_text,
                                 const EntryPlace& place);

}  // namespace mapper
