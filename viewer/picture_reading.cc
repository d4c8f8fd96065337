/*
 * Fills a MapPicture with the values to draw, either straight from the mission or from the maps as
 * an import would convert them. For an import, each segment's converted bytes pass through
 * ConvertedSegment, which hands them to the comparison with the mission and keeps the values. The
 * comparison reports differences to ChangeMarks. Both write into the picture's one array of marks,
 * each setting its own bits.
 */
#include "viewer/picture_reading.h"

#include <span>
#include <string>

#include "files/file_access.h"
#include "files/mission_file.h"
#include "maps/change_report.h"
#include "maps/table_reading.h"

namespace mapper::viewer {
namespace {

// The table as the import reads it; none where there is no table.
SegmentTables TablesIfAny(const std::string& table_name) {
  if (KindOf(table_name) == FileKind::kAbsent) return SegmentTables();
  return LoadTablesWithComments(table_name);
}

// Marks the hexagons the dry run would count; a character without a value
// is marked as such instead, and not counted.
class ChangeMarks final : public ChangeListener {
 public:
  ChangeMarks(SegmentKind kind, std::vector<std::uint8_t>& marks)
      : mark_(ChangedMark(kind)), marks_(marks) {}
  void Changed(std::size_t index, const CodedHexagon& hexagon,
               std::optional<std::int16_t>) override {
    if (hexagon.Undefined()) return;
    // The bit is added, not assigned, as the array is shared by all segments: a hexagon with
    // terrain and object changed holds 0x01 | 0x02 = 0x03.
    marks_[index] |= mark_;
    ++count_;
  }
  std::size_t count() const { return count_; }

 private:
  std::uint8_t mark_;
  std::vector<std::uint8_t>& marks_;
  std::size_t count_ = 0;
};

// Takes the hexagons of a converted map: hands them to the comparison and
// keeps their values, or marks the characters without a value.
class ConvertedSegment final : public ByteSink {
 public:
  ConvertedSegment(SegmentKind kind, SegmentChanges& changes,
                   MapPicture& picture)
      : kind_(kind),
        changes_(changes),
        picture_(picture),
        values_(picture.values[kind]) {}

  void Write(std::string_view hexagons) override {
    changes_.Write(hexagons);
    const std::uint8_t mark = UndefinedMark(kind_);
    for (std::size_t k = 0; k + kCodedHexagonBytes <= hexagons.size();
         k += kCodedHexagonBytes) {
      // The number of values kept so far is the index of the hexagon in hand, also across several
      // calls of Write. So each hexagon must add exactly one value, with or without a character
      // the table knows, and only after its mark is set.
      const CodedHexagon hexagon = DecodeCodedHexagon(hexagons.data() + k);
      if (hexagon.Undefined()) {
        picture_.marks[values_.size()] |= mark;
        picture_.undefined.push_back({kind_, values_.size(), *hexagon.code});
      }
      values_.push_back(hexagon.value);
    }
  }

 private:
  SegmentKind kind_;
  SegmentChanges& changes_;
  MapPicture& picture_;
  std::vector<std::int16_t>& values_;
};

}  // namespace

MapPicture ReadMissionPicture(const FileNames& names) {
  MapPicture picture;
  MissionReader mission(names.mission, MissionReader::Access::kRead);
  picture.size = mission.ReadSize();
  CheckMapSize(picture.size, names.mission);
  // All segments are required before any is read, so a mission that lacks the last one is refused
  // before the table is loaded.
  for (SegmentKind kind : kSegmentKinds) {
    mission.RequireSegment(kind, picture.size);
  }
  picture.tables = TablesIfAny(names.table);
  for (SegmentKind kind : kSegmentKinds) {
    std::vector<std::int16_t>& values = picture.values[kind];
    values.resize(picture.size.Hexagons());
    mission.Segment(kind, picture.size).Next(std::span(values));
  }
  return picture;
}

MapPicture ReadImportPicture(const FileNames& names, MapSource& maps,
                             const RunLock& run_lock) {
  MapPicture picture;
  picture.from_maps = true;
  picture.size = ReadMapSize(names.mission, MissionReader::Access::kRead);
  picture.tables = LoadTablesWithComments(names.table);
  PerSegment<TableValues> tables;
  for (SegmentKind kind : kSegmentKinds) {
    // The conversion gets the values of the table already read for the picture, so the legend and
    // the converted maps cannot disagree.
    tables[kind] = picture.tables[kind].values;
  }
  maps.Open(picture.size, tables, &run_lock);
  // Sized before the conversion, because both listeners index into it without growing it. Its not
  // being empty also tells the drawing that this is an import, even when nothing changes.
  picture.marks.assign(picture.size.Hexagons(), 0);
  MissionReader mission(names.mission, MissionReader::Access::kRead);
  for (SegmentKind kind : kSegmentKinds) {
    picture.values[kind].reserve(picture.size.Hexagons());
    // Each of these three refers to the one before it, so they are built in this order and last
    // for one segment. The count is read after Convert has passed the whole segment through them.
    ChangeMarks marks(kind, picture.marks);
    SegmentChanges changes(mission, kind, picture.size, &marks);
    ConvertedSegment converted(kind, changes, picture);
    maps.Convert(kind, MapSource::Giving::kEveryCode, converted);
    picture.changes[kind] = marks.count();
  }
  return picture;
}

}  // namespace mapper::viewer
