#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/segment.h"
#include "format/text_lines.h"

namespace mapper {

// A character that stands for nothing yet.
inline constexpr std::int16_t kUnassignedCode = -32768;
// A character the exporter never hands out.
inline constexpr std::int16_t kReservedCode = -32767;
inline constexpr std::array<unsigned char, 7> kReservedCodes = {0,  7,  8, 9,
                                                                10, 25, 13};
inline constexpr std::size_t kCommentLength = 40;

// Whether a table's value for a character is a value: neither unassigned
// nor reserved.
constexpr bool StandsForValue(std::int16_t value) {
  return value != kUnassignedCode && value != kReservedCode;
}

// What each character code stands for in one segment.
using TableValues = std::array<std::int16_t, 256>;

// The comment of an entry, byte for byte as written, kept in place: a fresh
// table has 768 of them, which would otherwise be as many allocations.
class EntryComment {
 public:
  // A new entry's: kCommentLength blanks.
  EntryComment() { bytes_.fill(' '); }
  // The first kCommentLength bytes of text.
  EntryComment(std::string_view text) : bytes_{} { *this = text; }
  EntryComment& operator=(std::string_view text) {
    size_ = static_cast<std::uint8_t>(std::min(text.size(), kCommentLength));
    text.copy(bytes_.data(), size_);
    return *this;
  }
  std::string_view Text() const { return {bytes_.data(), size_}; }
  friend bool operator==(const EntryComment& a, std::string_view b) {
    return a.Text() == b;
  }
  friend bool operator==(const EntryComment& a, const EntryComment& b) {
    return a.Text() == b.Text();
  }

 private:
  // Set whole by each constructor; only the first size_ count.
  std::array<char, kCommentLength> bytes_;
  std::uint8_t size_ = kCommentLength;
};

// What each character code stands for in one segment, and the comments of
// the entries. A new table has every value unassigned, the reserved codes
// marked, and every comment blank.
struct TranslationTable {
  TranslationTable() {
    values.fill(kUnassignedCode);
    for (unsigned char code : kReservedCodes) values[code] = kReservedCode;
  }

  TableValues values;
  // Kept apart, so that a table moves without copying 10 KB.
  std::vector<EntryComment> comments = std::vector<EntryComment>(256);
};

using SegmentTables = PerSegment<TranslationTable>;

inline constexpr std::string_view kSectionLinePrefix = "! START OF ";

enum class LineClass { kComment, kSection, kEntry };

// Empty lines and lines of blanks count as comments, as do lines that begin
// with "#"; "!" begins a section line; anything else is an entry line.
// Inline, as is SplitEntryLine: both read every line of every table.
inline LineClass ClassifyLine(std::string_view line) {
  if (line.find_first_not_of(' ') == std::string_view::npos) {
    return LineClass::kComment;
  }
  if (line.front() == '#') return LineClass::kComment;
  if (line.front() == '!') return LineClass::kSection;
  return LineClass::kEntry;
}

// The columns of an entry line that carry meaning, as they are read; they
// are written by EntryLine.
struct EntryFields {
  std::string_view value_text;  // columns 8 to 13
  unsigned char character;      // column 15
  std::string_view comment;     // from column 17, at most 40 characters
};

// Nothing for a line without a character column (shorter than 15).
inline std::optional<EntryFields> SplitEntryLine(std::string_view line) {
  if (line.size() < 15) return std::nullopt;
  return EntryFields{
      line.substr(7, 6), static_cast<unsigned char>(line[14]),
      line.size() > 16 ? line.substr(16, kCommentLength) : std::string_view{}};
}

// One entry line: code, right-aligned value, the character itself and the
// comment as stored (its first kCommentLength bytes). Spelt in place: a table
// has up to 768 of them.
class EntryLine {
 public:
  EntryLine(unsigned char code, std::int16_t value, std::string_view comment);
  std::string_view Text() const { return {text_.data(), size_}; }
  std::string_view TextWithLineEnd() const {
    return {text_.data(), size_ + kLineEnd.size()};
  }

 private:
  static constexpr std::size_t kFieldsLength = 16;  // up to the comment
  std::array<char, kFieldsLength + kCommentLength + kLineEnd.size()> text_;
  std::size_t size_;
};

// The lines of a table file. Some editors put a byte-order mark at the start
// of a file they save; it is no part of the first line.
std::vector<std::string_view> TableFileLines(std::string_view contents);

}  // namespace mapper
