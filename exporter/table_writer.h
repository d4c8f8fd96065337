#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/output_batch.h"
#include "format/segment.h"
#include "format/text_lines.h"
#include "format/translation_table.h"
#include "screen/console.h"

namespace mapper::exporter {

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

// Writes one section of the table file. The terrain section comes first and
// starts the file anew with its title; the others are added to its end.
void WriteTableSection(Console& console, SegmentKind kind,
                       const TranslationTable& table,
                       const std::string& table_name,
                       const std::string& mission_name,
                       const std::string& map_name, OutputBatch& outputs);

}  // namespace mapper::exporter
