#include "exporter/table_writer.h"

#include "common/text_lines.h"

namespace mapper::exporter {
namespace {

void WriteLine(StagedFile& file, std::string_view line) {
  file.Write(line);
  file.Write(kLineEnd);
}

}  // namespace

EntryLine::EntryLine(unsigned char code, std::int16_t value,
                     std::string_view comment) {
  // " ccc  vvvvvvv x ": code in three digits, value right-aligned in seven.
  constexpr std::string_view kFields = " 000          ? ";
  static_assert(kFields.size() == kFieldsLength);
  kFields.copy(text_.data(), kFieldsLength);
  text_[1] = static_cast<char>('0' + code / 100);
  text_[2] = static_cast<char>('0' + code / 10 % 10);
  text_[3] = static_cast<char>('0' + code % 10);
  int magnitude = value < 0 ? -value : value;
  std::size_t digit = 13;
  do {
    text_[--digit] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (value < 0) text_[--digit] = '-';
  text_[14] = static_cast<char>(code);
  size_ = kFieldsLength + comment.copy(text_.data() + kFieldsLength,
                                       kCommentLength);
  kLineEnd.copy(text_.data() + size_, kLineEnd.size());
}

void WriteTableSection(Console& console, SegmentKind kind,
                       const TranslationTable& table,
                       const std::string& table_name,
                       const std::string& mission_name,
                       const std::string& map_name, OutputBatch& outputs) {
  const std::string keyword(Traits(kind).keyword);
  StagedFile* file;
  if (kind == SegmentKind::kTerrain) {
    file = &outputs.Create(table_name);
    WriteLine(*file, "# CORVANTHULE 2 (tm) Mapper Version 1.0");
    WriteLine(*file, "");
  } else {
    file = &outputs.Named(table_name);
  }
  console.Write("Updating " + keyword + " translation table ");

  WriteLine(*file, "! START OF " + keyword + " TRANSLATION TABLE");
  WriteLine(*file, "");
  // Box drawing in code page 437: \xDA corner, \xC4 line, \xB3 bar, \xC1 tee.
  WriteLine(*file,
            "# \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
            "\xC4\xC4 ASCII-code (optional) ");
  WriteLine(*file, "# \xB3       \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4 Value in " +
                       mission_name);
  WriteLine(*file,
            "# \xB3       \xB3   \xDA\xC4\xC4\xC4 Character representing that "
            "value in " +
                map_name);
  WriteLine(*file, "# \xB3       \xB3   \xB3  \xDA Comments (optional)");
  WriteLine(*file, "#\xC4\xC1\xC4   \xC4\xC4\xC4\xC1\xC4\xC4 \xC1 \xC4\xC1" +
                       std::string(62, '\xC4'));
  for (std::size_t code = 0; code < 256; ++code) {
    const std::int16_t value = table.values[code];
    if (value == kUnassignedCode || value == kReservedCode) continue;
    file->Write(EntryLine(static_cast<unsigned char>(code), value,
                          table.comments[code].Text())
                    .TextWithLineEnd());
  }
  WriteLine(*file, "");
  console.Write("done.");
  console.LineEnd();
}

}  // namespace mapper::exporter
