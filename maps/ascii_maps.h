#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "maps/map_source.h"

namespace mapper {

// The ASCII maps: a file of characters for each segment, read a block at a
// time.
class AsciiMaps final : public MapSource {
 public:
  explicit AsciiMaps(const PerSegment<std::string>& names) : names_(names) {}
  // Those of a map base: base.TER, base.OBJ, base.VEH.
  static std::unique_ptr<MapSource> Of(std::string_view base);

  std::vector<std::string> Files() const override;
  bool Present() const override;
  // A Tiled map of their base newer than each of them.
  void RefuseNewerForm() const override;

 private:
  void Read(const PerSegment<MapConversion*>& conversions) const override;
  void ReadMap(const std::string& map_name, MapConversion& conversion) const;

  PerSegment<std::string> names_;
};

}  // namespace mapper
