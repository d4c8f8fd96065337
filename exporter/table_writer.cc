#include "exporter/table_writer.h"

#include <algorithm>
#include <charconv>

#include "common/text_lines.h"

namespace mapper::exporter {
namespace {

void WriteLine(StagedFile& file, std::string_view line) {
  file.Write(line);
  file.Write(kLineEnd);
}

// Adds the entry line to out, so that one buffer serves every line.
void AppendEntryLine(std::string& out, unsigned char code, std::int16_t value,
                     std::string_view comment) {
  // " ccc  vvvvvvv x ": code in three digits, value right-aligned in seven.
  char line[] = " 000          ? ";
  line[1] = static_cast<char>('0' + code / 100);
  line[2] = static_cast<char>('0' + code / 10 % 10);
  line[3] = static_cast<char>('0' + code % 10);
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  std::copy(digits, end, line + 13 - (end - digits));
  line[14] = static_cast<char>(code);
  out.append(line, sizeof line - 1);
  out.append(comment);
}

}  // namespace

std::string EntryLineText(unsigned char code, std::int16_t value,
                          const std::string& comment) {
  std::string line;
  AppendEntryLine(line, code, value, comment);
  return line;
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
  std::string line;
  for (std::size_t code = 0; code < 256; ++code) {
    const std::int16_t value = table.values[code];
    if (value == kUnassignedCode || value == kReservedCode) continue;
    line.clear();
    AppendEntryLine(line, static_cast<unsigned char>(code), value,
                    table.comments[code].Text());
    line += kLineEnd;
    file->Write(line);
  }
  WriteLine(*file, "");
  console.Write("done.");
  console.LineEnd();
}

}  // namespace mapper::exporter
