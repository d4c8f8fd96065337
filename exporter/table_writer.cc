#include "exporter/table_writer.h"

#include <array>
#include <cstring>

#include "format/text_lines.h"

namespace mapper::exporter {
namespace {

void WriteLine(StagedFile& file, std::string_view line) {
  file.Write(line);
  file.Write(kLineEnd);
}

// "00" to "99": numbers are written two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

void WriteDigitPair(char* at, unsigned below_100) {
  std::memcpy(at, &kDigitPairs[2 * below_100], 2);
}

// Writes the decimal digits of n so that they end just before end; gives
// where they begin.
char* WriteDigitsBefore(char* end, unsigned n) {
  for (; n >= 100; n /= 100) WriteDigitPair(end -= 2, n % 100);
  if (n >= 10) {
    WriteDigitPair(end -= 2, n);
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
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

EntryLine::EntryLine(unsigned char code, std::int16_t value,
                     std::string_view comment) {
  // " ccc  vvvvvvv x ": code in three digits, value right-aligned in seven.
  constexpr std::string_view kFields = " 000          ? ";
  static_assert(kFields.size() == kFieldsLength);
  kFields.copy(text_.data(), kFieldsLength);
  text_[1] = static_cast<char>('0' + code / 100);
  WriteDigitPair(&text_[2], code % 100u);
  const int magnitude = value < 0 ? -value : value;
  char* const digits =
      WriteDigitsBefore(&text_[13], static_cast<unsigned>(magnitude));
  if (value < 0) digits[-1] = '-';
  text_[14] = static_cast<char>(code);
  size_ = kFieldsLength +
          comment.copy(text_.data() + kFieldsLength, kCommentLength);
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
