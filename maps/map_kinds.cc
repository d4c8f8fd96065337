#include "maps/map_kinds.h"

#include "maps/ascii_maps.h"
#include "maps/tiled_map_source.h"

namespace mapper {
namespace {

// A kind of map: the option that chooses it and its source of a map base.
struct MapKind {
  std::string_view option;
  std::unique_ptr<MapSource> (*source)(std::string_view base);
};

// The kinds an option chooses; a new kind of map is a row here.
constexpr MapKind kMapKinds[] = {
    {"--tiled", &TiledMapSource::Of},
};

}  // namespace

std::unique_ptr<MapSource> ChosenMapSource(std::string_view base,
                                           const OptionGiven& given) {
  for (const MapKind& kind : kMapKinds) {
    if (given(kind.option)) return kind.source(base);
  }
  return AsciiMaps::Of(base);
}

}  // namespace mapper
