#include "importer/map_reader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "common/file_access.h"
#include "common/stop.h"
#include "common/text_lines.h"

namespace mapper::importer {
namespace {

[[noreturn]] void StopOnUndefinedCharacter(Console& console,
                                           unsigned char character,
                                           std::size_t hexagon,
                                           const std::string& table_name) {
  console.Write("*** ERROR: \"" + std::string(1, static_cast<char>(character)) +
                "\" = asc(" + std::to_string(character) + ") ");
  console.Write("does NOT appear on translation table ");
  console.WriteName(table_name);
  console.Write(".");
  console.LineEnd();
  console.LineEnd();
  console.Write(
      "    All characters used on ASCII maps must be present in the "
      "translation table,");
  console.LineEnd();
  console.Write(
      "    otherwise the program cannot know to which value the character "
      "should be");
  console.LineEnd();
  console.Write("    converted. Conversion halted. Hexagon # was " +
                std::to_string(hexagon) + " (decimal).");
  console.LineEnd();
  console.LineEnd();
  console.WaitForKey();
  throw RunStopped{1};
}

[[noreturn]] void StopOnShortMap(Console& console, const std::string& map_name,
                                 std::size_t held, MapSize size) {
  StopWithError(console, "Map file " + map_name + " holds only " +
                             std::to_string(held) +
                             " hexagons; the map needs " +
                             std::to_string(size.Hexagons()) + " (" +
                             std::to_string(size.width) + " x " +
                             std::to_string(size.height) + " hexagons).");
}

// Turns the lines of a map file into its hexagons, handed on in runs of
// consecutive ones, up to the number the map needs.
class HexagonStream final : public LineReceiver {
 public:
  using Taker = std::function<void(std::string_view hexagons)>;

  HexagonStream(MapSize size, const Taker& take)
      : needed_(size.Hexagons()),
        blanks_(static_cast<std::size_t>(size.width), ' '),
        take_(take) {}

  void Characters(std::string_view piece) override {
    line_length_ += piece.size();
    Give(piece);
  }

  void LineEnd() override {
    if (line_length_ < blanks_.size()) {
      Give(std::string_view(blanks_).substr(line_length_));
    }
    line_length_ = 0;
  }

  std::size_t given() const { return given_; }
  bool complete() const { return given_ == needed_; }

 private:
  void Give(std::string_view hexagons) {
    hexagons = hexagons.substr(0, needed_ - given_);
    if (hexagons.empty()) return;
    take_(hexagons);
    given_ += hexagons.size();
  }

  std::size_t needed_;
  std::string blanks_;  // a line's worth
  const Taker& take_;
  std::size_t line_length_ = 0;
  std::size_t given_ = 0;
};

// Hands the hexagons of the map file to take; gives how many the file
// yields, up to the number the map needs.
std::size_t StreamHexagons(const std::string& map_name, MapSize size,
                           const HexagonStream::Taker& take) {
  constexpr std::size_t kBlockSize = 1 << 16;
  HexagonStream hexagons(size, take);
  BlockLineSplitter lines(hexagons);
  SystemFile file(map_name, SystemFile::Access::kRead);
  // Not cleared first: every byte used is read into it.
  const std::unique_ptr<char[]> block(new char[kBlockSize]);
  // Reading stops at the hexagons the map needs, however many lines follow.
  for (std::uint64_t offset = 0; !hexagons.complete();) {
    const std::size_t got = file.ReadAt(offset, block.get(), kBlockSize);
    lines.Feed(std::string_view(block.get(), got));
    if (got < kBlockSize) {
      lines.Finish();
      break;
    }
    offset += got;
  }
  return hexagons.given();
}

}  // namespace

void CheckAsciiMap(Console& console, const std::string& map_name,
                   MapSize size) {
  CheckFilePresent(console, map_name);
  const std::size_t held =
      StreamHexagons(map_name, size, [](std::string_view) {});
  if (held < size.Hexagons()) StopOnShortMap(console, map_name, held, size);
}

void ConvertSegment(Console& console, const TableValues& table,
                    const std::string& map_name, MapSize size,
                    const std::string& table_name, ByteSink& sink) {
  std::size_t converted = 0;
  std::string words;
  const std::size_t held =
      StreamHexagons(map_name, size, [&](std::string_view hexagons) {
        // Looked up into locals: a store through a char pointer could
        // change anything else in memory as far as the compiler knows.
        words.resize(2 * hexagons.size());
        char* const word = words.data();
        const std::int16_t* const values = table.data();
        for (std::size_t k = 0; k < hexagons.size(); ++k) {
          const auto code = static_cast<unsigned char>(hexagons[k]);
          const std::int16_t value = values[code];
          if (value == kUnassignedCode) {
            StopOnUndefinedCharacter(console, code, converted + k + 1,
                                     table_name);
          }
          const auto bits = static_cast<std::uint16_t>(value);
          word[2 * k] = static_cast<char>(bits & 0xFF);
          word[2 * k + 1] = static_cast<char>(bits >> 8);
        }
        converted += hexagons.size();
        sink.Write(words);
      });
  // A file shortened since it was checked must not leave a segment short.
  if (held < size.Hexagons()) StopOnShortMap(console, map_name, held, size);
}

}  // namespace mapper::importer
