/*
 * Compares last write times and ends the run through RefuseTiled, which does not return, when a
 * map in a form that would not be read is the newer. One check sets a .tmx against its .tmj, the
 * other sets both against the ASCII maps. Only times are compared, so contents play no part, and
 * equal times pass.
 */
#include "maps/newer_form.h"

#include <cstdint>
#include <optional>

#include "files/file_access.h"
#include "files/map_names.h"
#include "format/tiled_json_walk.h"

namespace mapper {

namespace {

// Swaps the last four characters, so the name must end in an extension of that length: "base.tmj"
// gives "base.tmx".
std::string XmlName(const std::string& tiled_name) {
  return tiled_name.substr(0, tiled_name.size() - 4) + ".tmx";
}

std::string SaveAs(const std::string& tiled_name) {
  return "save " + XmlName(tiled_name) + " as " + tiled_name +
         " in Tiled (File > Save As, JSON map files)";
}

}  // namespace

void RefuseNewerXmlForm(const std::string& tiled_name) {
  const std::string xml_name = XmlName(tiled_name);
  const std::optional<std::int64_t> xml = LastWriteTime(xml_name);
  if (!xml) return;
  const std::optional<std::int64_t> json = LastWriteTime(tiled_name);
  if (!json) {
    RefuseTiled("Tiled map " + tiled_name,
                " was not found, but " + xml_name +
                    " beside it is, in Tiled's XML form, which " +
                    "is not read: " + SaveAs(tiled_name) + ".");
  }
  // Both times exist here, since a missing .tmj was refused above.
  if (*xml > *json) {
    RefuseTiled("Tiled map " + tiled_name,
                ": " + xml_name +
                    " beside it is newer, in Tiled's XML form, which is not "
                    "read: " +
                    SaveAs(tiled_name) + ", or remove " + xml_name +
                    " to read " + tiled_name + " as it is.");
  }
}

void RefuseNewerTiledMap(const PerSegment<std::string>& ascii) {
  const std::string& terrain = ascii[SegmentKind::kTerrain];
  const std::string tiled_name =
      TiledNames(std::string_view(terrain).substr(
                     0, terrain.size() -
                            Traits(SegmentKind::kTerrain).extension.size()))
          .map;
  const std::string xml_name = XmlName(tiled_name);
  const std::optional<std::int64_t> xml = LastWriteTime(xml_name);
  const std::optional<std::int64_t> json = LastWriteTime(tiled_name);
  // Holds the latest time among the ASCII maps that have one; a Tiled map must be later than this
  // to be refused.
  std::optional<std::int64_t> newest_map;
  for (const std::string& map : ascii) {
    const std::optional<std::int64_t> time = LastWriteTime(map);
    if (time && (!newest_map || *time > *newest_map)) newest_map = time;
  }
  if (!newest_map) return;
  // The .tmx is named only if it is later than the .tmj too. With ASCII maps at 100, a .tmj at 120
  // and a .tmx at 150 name the .tmx; a .tmx at 110 leaves the .tmj named.
  const bool xml_newer = xml && *xml > *newest_map && (!json || *xml > *json);
  if (!xml_newer && !(json && *json > *newest_map)) return;
  const std::string& newer = xml_newer ? xml_name : tiled_name;
  RefuseTiled(
      newer,
      " is newer than the ASCII maps " + terrain + ", " +
          ascii[SegmentKind::kObject] + ", " + ascii[SegmentKind::kVehicle] +
          ": what was painted in Tiled is read with --tiled" +
          (xml_newer ? " after you " + SaveAs(tiled_name) : std::string()) +
          "; to read the ASCII maps instead, save one of them again.");
}

}  // namespace mapper
