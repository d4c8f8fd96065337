/*
 * Runs one view from command line to finished picture: it draws either a mission as it stands or
 * the mission as an import of maps would leave it, and writes the result as SVG to a file or to
 * standard output. RunView fixes the names first, takes a lock over the files read and written,
 * and makes its refusals before it reads any picture. The MapPicture it then reads is shared by
 * the later steps: the headings are stored in it, and the list of undefined characters, the SVG
 * writer and the report read from it. Characters without a value don't prevent the drawing; they
 * end the run with a stop after the picture and the report are out.
 */
#include "viewer/view_run.h"

#include <memory>
#include <string>
#include <vector>

#include "base/stop.h"
#include "files/file_access.h"
#include "files/run_lock.h"
#include "files/staged_file.h"
#include "format/map_block.h"
#include "screen/report_output.h"
#include "viewer/opening.h"
#include "viewer/picture_reading.h"
#include "viewer/svg_picture.h"

namespace mapper::viewer {
namespace {

// The picture on standard output, where -o - sends it, in large pieces.
class StandardOutputSink final : public ByteSink {
 public:
  void Write(std::string_view bytes) override {
    gathered_ += bytes;
    // Bytes are appended whole before the test, so a piece can exceed kPiece: 65,000 held plus
    // 1,000 new go out as one write of 66,000. A smaller remainder stays here until the caller
    // calls Flush, as nothing else sends it.
    if (gathered_.size() >= kPiece) Flush();
  }
  void Flush() {
    const int error = WriteStandardOutput(gathered_.data(), gathered_.size());
    if (error != 0) throw FileFailure("write", "standard output", error);
    gathered_.clear();
  }

 private:
  static constexpr std::size_t kPiece = 1 << 16;
  std::string gathered_;
};

// The picture never takes the place of a file the run reads: not by the
// same name, nor by another name of the same file or place.
void RefuseInputAsPicture(const std::string& picture,
                          const std::vector<std::string>& inputs,
                          const RunLock& lock) {
  // Standard output is no file, so it can't replace an input and isn't compared.
  if (picture == kStandardOutputName) return;
  for (const std::string& input : inputs) {
    if (lock.SameFile(input, picture)) {
      throw Refusal("The picture " + picture + " would replace " + input +
                    ", which this run reads.");
    }
  }
}

// "1 character has", "2 characters have".
std::string CharactersWith(std::size_t count, const std::string& verb_of_one,
                           const std::string& verb) {
  return std::to_string(count) +
         (count == 1 ? " character " + verb_of_one : " characters " + verb);
}

// What an import of the maps would do: stop at the characters without a
// value, which change nothing, or change so many hexagons.
std::string ImportOutcome(const MapPicture& picture) {
  // One undefined character is enough to leave out the change counts, since the import would then
  // change nothing.
  if (!picture.undefined.empty()) {
    return "An import stops: " +
           CharactersWith(picture.undefined.size(), "has", "have") +
           " no value.";
  }
  return "An import changes " +
         std::to_string(picture.changes[SegmentKind::kTerrain]) + " terrain, " +
         std::to_string(picture.changes[SegmentKind::kObject]) +
         " object and " +
         std::to_string(picture.changes[SegmentKind::kVehicle]) +
         " vehicle hexagons of " + std::to_string(picture.size.Hexagons()) +
         ".";
}

void WriteHeadings(MapPicture& picture, const FileNames& names,
                   const MapSource& maps, Layout layout) {
  const std::string size = SizeText(picture.size) + " hexagons";
  std::string layout_words = " Layout ";
  layout_words += LayoutName(layout);
  layout_words += '.';
  if (!picture.from_maps) {
    picture.heading = names.mission + " as it is (no maps)";
    picture.subheading =
        size + ", characters from " + names.table + "." + layout_words;
    return;
  }
  picture.heading = names.mission + " as mapimport would write it from ";
  for (const std::string& file : maps.Files()) picture.heading += file + ", ";
  // Drops the ", " left after the last name, so "a, b, " becomes "a, b". This relies on the loop
  // having added at least one file.
  picture.heading.resize(picture.heading.size() - 2);
  picture.heading += " through " + names.table;
  picture.subheading = ImportOutcome(picture) + layout_words;
}

// Each character without a value, on a row of its own.
void ListUndefined(Console& console, const MapPicture& picture,
                   const std::string& table_name) {
  console.Write(
      "*** ERROR: " + CharactersWith(picture.undefined.size(), "does", "do") +
      " NOT appear on translation table ");
  console.WriteName(table_name);
  console.Write(":");
  console.LineEnd();
  for (const UndefinedHexagon& hexagon : picture.undefined) {
    console.Write("  " + std::string(Traits(hexagon.segment).word) + " " +
                  HexagonPlace(hexagon.index, picture.size.Columns()) + ": \"" +
                  std::string(1, static_cast<char>(hexagon.code)) +
                  "\" = asc(" + std::to_string(hexagon.code) + ")");
    console.LineEnd();
  }
  console.LineEnd();
}

void WritePicture(const MapPicture& picture, Layout layout,
                  const std::string& name) {
  if (name == kStandardOutputName) {
    StandardOutputSink out;
    WriteSvgPicture(picture, layout, out);
    out.Flush();
    return;
  }
  StagedFile file(name);
  WriteSvgPicture(picture, layout, file);
  // Reached only when the whole picture was written; an exception from WriteSvgPicture skips the
  // commit.
  file.Commit();
}

void Report(Console& console, const MapPicture& picture, Layout layout,
            const std::string& name) {
  console.Write(picture.from_maps ? "Drew the map as mapimport would write it: "
                                  : "Drew the mission as it is (no maps): ");
  console.Write(SizeText(picture.size) + " hexagons, layout " +
                std::string(LayoutName(layout)) + ".");
  console.LineEnd();
  if (name == kStandardOutputName) {
    console.Write("The picture went to standard output.");
  } else {
    console.Write("The picture is in ");
    console.WriteName(name);
    console.Write(".");
  }
  console.LineEnd();
  if (picture.from_maps) {
    console.Write(ImportOutcome(picture));
    console.LineEnd();
  }
}

}  // namespace

void RunView(Console& console, std::span<const std::string_view> arguments,
             std::string_view output, std::string_view layout_word,
             const OptionGiven& given) {
  std::string picture_name;
  std::unique_ptr<MapSource> maps;
  // Fills picture_name and maps as well as the names. The maps object is used even when no maps
  // were given, so it must be set here; Present() tells the two cases apart.
  const FileNames names =
      ProcessCommandLine(console, arguments, output, given, picture_name, maps);
  Layout layout = LayoutOf(layout_word);
  std::vector<std::string> read = {names.mission, names.table};
  const std::vector<std::string> map_files = maps->Files();
  read.insert(read.end(), map_files.begin(), map_files.end());
  std::vector<std::string> written;
  // The lock takes file names, so standard output is left out and the written list stays empty.
  if (picture_name != kStandardOutputName) written.push_back(picture_name);
  RunLock lock(read, written);
  // Needs the lock for its comparison, and must come before WritePicture, which could otherwise
  // replace an input.
  RefuseInputAsPicture(picture_name, read, lock);
  if (picture_name != kStandardOutputName) CheckReplaceable(picture_name);
  MapPicture picture;
  if (maps->Present()) {
    picture = ReadImportPicture(names, *maps, lock);
    maps->TellLeftAlone(console);
    // A layout word on the command line wins. Without one, the layout the maps state is taken, and
    // if they state none, the one LayoutOf gave for the empty word stays.
    if (layout_word.empty()) layout = maps->StatedLayout().value_or(layout);
  } else {
    CheckFilePresent(names.mission);
    picture = ReadMissionPicture(names);
  }
  // Must follow the choice of layout above and precede WritePicture, because the headings name the
  // layout and are part of the picture passed on.
  WriteHeadings(picture, names, *maps, layout);
  if (!picture.undefined.empty()) {
    ListUndefined(console, picture, names.table);
  }
  WritePicture(picture, layout, picture_name);
  Report(console, picture, layout, picture_name);
  lock.Release();
  // Thrown last, so that a run with undefined characters still leaves its list, picture and
  // report, yet doesn't end as a success.
  if (!picture.undefined.empty()) throw ExplainedStop();
}

}  // namespace mapper::viewer
