#include "maps/newer_form.h"

#include <cstdint>
#include <optional>

#include "base/stop.h"
#include "files/file_access.h"

namespace mapper {

void RefuseNewerForm(const PerSegment<std::string>& ascii,
                     const std::string& tiled_name, bool tiled) {
  const std::string xml_name =
      tiled_name.substr(0, tiled_name.size() - 4) + ".tmx";
  const std::optional<std::int64_t> xml = LastWriteTime(xml_name);
  const std::optional<std::int64_t> json = LastWriteTime(tiled_name);
  const std::string save_as = "save " + xml_name + " as " + tiled_name +
                              " in Tiled (File > Save As, JSON map files)";
  if (tiled) {
    if (!xml) return;
    if (!json) {
      throw Refusal{"Tiled map " + tiled_name + " was not found, but " +
                    xml_name + " beside it is, in Tiled's XML form, which " +
                    "is not read: " + save_as + "."};
    }
    if (*xml > *json) {
      throw Refusal{"Tiled map " + tiled_name + ": " + xml_name +
                    " beside it is newer, in Tiled's XML form, which is not "
                    "read: " +
                    save_as + ", or remove " + xml_name + " to read " +
                    tiled_name + " as it is."};
    }
    return;
  }
  std::optional<std::int64_t> newest_map;
  for (const std::string& map : ascii) {
    const std::optional<std::int64_t> time = LastWriteTime(map);
    if (time && (!newest_map || *time > *newest_map)) newest_map = time;
  }
  if (!newest_map) return;
  const bool xml_newer = xml && *xml > *newest_map && (!json || *xml > *json);
  if (!xml_newer && !(json && *json > *newest_map)) return;
  const std::string& newer = xml_newer ? xml_name : tiled_name;
  throw Refusal{
      newer + " is newer than the ASCII maps " + ascii[SegmentKind::kTerrain] +
      ", " + ascii[SegmentKind::kObject] + ", " + ascii[SegmentKind::kVehicle] +
      ": what was painted in Tiled is read with --tiled" +
      (xml_newer ? " after you " + save_as : std::string()) +
      "; to read the ASCII maps instead, save one of them again."};
}

}  // namespace mapper
