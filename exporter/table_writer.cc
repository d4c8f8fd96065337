#include "exporter/table_writer.h"

#include "format/text_lines.h"

namespace mapper::exporter {
namespace {

void WriteLine(StagedFile& file, std::string_view line) {
  file.Write(line);
  file.Write(kLineEnd);
}

// A file name as the legend shows it: a control character such as a line
// break would end the comment line, and the rest would read as an entry.
std::string LegendName(std::string name) {
  for (char& byte : name) {
    if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) byte = '?';
  }
  return name;
}

}  // namespace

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

  WriteLine(*file,
            std::string(kSectionLinePrefix) + keyword + " TRANSLATION TABLE");
  WriteLine(*file, "");
  // Box drawing in code page 437: \xDA corner, \xC4 line, \xB3 bar, \xC1 tee.
  WriteLine(*file,
            "# \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
            "\xC4\xC4 ASCII-code (optional) ");
  WriteLine(*file, "# \xB3       \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4 Value in " +
                       LegendName(mission_name));
  WriteLine(*file,
            "# \xB3       \xB3   \xDA\xC4\xC4\xC4 Character representing that "
            "value in " +
                LegendName(map_name));
  WriteLine(*file, "# \xB3       \xB3   \xB3  \xDA Comments (optional)");
  WriteLine(*file, "#\xC4\xC1\xC4   \xC4\xC4\xC4\xC1\xC4\xC4 \xC1 \xC4\xC1" +
                       std::string(62, '\xC4'));
  for (std::size_t code = 0; code < 256; ++code) {
    const std::int16_t value = table.values[code];
    if (!StandsForValue(value)) continue;
    file->Write(EntryLine(static_cast<unsigned char>(code), value,
                          table.comments[code].Text())
                    .TextWithLineEnd());
  }
  WriteLine(*file, "");
  console.Write("done.");
  console.LineEnd();
}

}  // namespace mapper::exporter
