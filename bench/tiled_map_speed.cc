// The Tiled map reader and writer on their own, for bench/run:
//   tiled_map_speed write SIDE FILE   a SIDE x SIDE map of generated cells
//                                     (its palette's tileset files beside it)
//   tiled_map_speed read FILE         both passes, 64 KB blocks at a time
//   tiled_map_speed from-maps TABLE BASE FILE
//                                     the Tiled map of the ASCII maps BASE.TER,
//                                     .OBJ, .VEH and their table, a row at a
//                                     time, for mapimport --tiled
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "exporter/palette.h"
#include "format/table_loader.h"
#include "format/tiled_cells_reader.h"
#include "format/tiled_map_reader.h"
#include "format/tiled_map_writer.h"
#include "format/tiled_tileset_writer.h"
#include "format/unit_description.h"

namespace {

using mapper::SegmentKind;

class FileSink final : public mapper::ByteSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  void Write(std::string_view bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
  }

 private:
  std::FILE* file_;
};

class CountingSink final : public mapper::TiledCellSink {
 public:
  void Cells(SegmentKind, std::span<const std::uint32_t> gids) override {
    for (const std::uint32_t gid : gids) filled += gid != 0;
  }
  std::size_t filled = 0;
};

// A file's blocks as a reader takes them.
mapper::BlockSource FileBlocks(const char* name) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) std::exit(1);
  auto buffer = std::make_shared<std::vector<char>>(65536);
  return [file, buffer]() -> std::string_view {
    const std::size_t got = std::fread(buffer->data(), 1, buffer->size(), file);
    if (got == 0) std::fclose(file);
    return {buffer->data(), got};
  };
}

// Where the map names its tileset files: beside it, "speed.terrain.tsj".
std::string TilesetSource(SegmentKind kind) {
  return "speed." + std::string(mapper::Traits(kind).word) + ".tsj";
}

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "." : name.substr(0, slash);
}

// The map's palette, as the export writes it for the tables, beside it.
void WritePalette(const mapper::SegmentTables& tables,
                  mapper::TiledMapLayout& layout, const std::string& name) {
  const auto tiles = mapper::exporter::PaletteTiles(tables, "tiles");
  for (const SegmentKind kind : mapper::kSegmentKinds) {
    layout.values[kind] = tables[kind].values;
    layout.tilesets[kind] = TilesetSource(kind);
    std::ofstream(FolderOf(name) + "/" + layout.tilesets[kind],
                  std::ios::binary)
        << mapper::TiledTilesetText({mapper::Traits(kind).keyword,
                                     layout.tile_width, layout.tile_height,
                                     tiles[kind]});
  }
}

// Terrain of eight kinds, a town in one hexagon of five, a unit in one of
// thirty: pseudo-random, the same every run.
void Write(int side, const char* name) {
  mapper::TiledMapLayout layout;
  layout.size = {static_cast<std::int16_t>(side),
                 static_cast<std::int16_t>(side)};
  layout.tile_width = 28;
  layout.tile_height = 32;
  layout.hex_side = 16;
  mapper::SegmentTables tables;
  for (int k = 0; k < 8; ++k) {
    tables[SegmentKind::kTerrain].values['a' + k] =
        static_cast<std::int16_t>(k);
  }
  tables[SegmentKind::kObject].values[' '] = 0;
  tables[SegmentKind::kObject].values['#'] = 3;
  tables[SegmentKind::kVehicle].values[' '] = -1;
  tables[SegmentKind::kVehicle].values['A'] = 261;
  WritePalette(tables, layout, name);
  layout.empty[SegmentKind::kObject] = 0;
  layout.empty[SegmentKind::kVehicle] = -1;
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::exit(1);
  FileSink sink(file);
  mapper::TiledMapWriter writer(layout, sink);
  std::uint32_t random = 12345;
  std::string row(static_cast<std::size_t>(side), ' ');
  for (int segment = 0; segment < 3; ++segment) {
    for (int y = 0; y < side; ++y) {
      for (char& cell : row) {
        random = random * 1103515245 + 12345;
        const std::uint32_t bits = random >> 16;
        cell = segment == 0   ? static_cast<char>('a' + bits % 8)
               : segment == 1 ? (bits % 5 == 0 ? '#' : ' ')
                              : (bits % 30 == 0 ? 'A' : ' ');
      }
      writer.Cells(row);
    }
  }
  writer.Finish();
  std::fclose(file);
}

// Every value of each section a tile; an empty vehicle cell is no unit
// where the table has a character for that.
void FromMaps(const char* table_name, const std::string& base,
              const char* name) {
  std::ifstream table_file(table_name, std::ios::binary);
  const std::string contents{std::istreambuf_iterator<char>(table_file), {}};
  const mapper::SegmentTables tables = mapper::ReadTable(contents, table_name);
  std::vector<std::ifstream> maps;
  for (const SegmentKind kind : mapper::kSegmentKinds) {
    maps.emplace_back(base + std::string(mapper::Traits(kind).extension),
                      std::ios::binary);
  }
  std::string row;
  std::getline(maps[0], row);
  if (!row.empty() && row.back() == '\r') row.pop_back();
  mapper::TiledMapLayout layout;
  std::int16_t height = 0;
  for (std::string line; std::getline(maps[0], line);) ++height;
  layout.size = {static_cast<std::int16_t>(row.size()),
                 static_cast<std::int16_t>(height + 1)};
  maps[0].clear();
  maps[0].seekg(0);
  layout.tile_width = 28;
  layout.tile_height = 32;
  layout.hex_side = 16;
  WritePalette(tables, layout, name);
  const mapper::TableValues& vehicles = tables[SegmentKind::kVehicle].values;
  if (std::ranges::find(vehicles, mapper::kNoUnit) != vehicles.end()) {
    layout.empty[SegmentKind::kVehicle] = mapper::kNoUnit;
  }
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::exit(1);
  FileSink sink(file);
  mapper::TiledMapWriter writer(layout, sink);
  for (std::ifstream& map : maps) {
    for (int y = 0; y < layout.size.height && std::getline(map, row); ++y) {
      if (!row.empty() && row.back() == '\r') row.pop_back();
      writer.Cells(row);
    }
  }
  writer.Finish();
  std::fclose(file);
}

void Read(const char* name) {
  const mapper::TiledMap map = mapper::ReadTiledMap(
      name, FileBlocks(name),
      [&](const std::string& source) -> std::optional<mapper::BlockSource> {
        return FileBlocks((FolderOf(name) + "/" + source).c_str());
      });
  CountingSink sink;
  mapper::ReadTiledCells(name, map, FileBlocks(name), sink);
  std::printf("%zu cells filled\n", sink.filled);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 4) {
    Write(std::atoi(argv[2]), argv[3]);
  } else if (mode == "read" && argc == 3) {
    Read(argv[2]);
  } else if (mode == "from-maps" && argc == 5) {
    FromMaps(argv[2], argv[3], argv[4]);
  } else {
    std::fprintf(stderr,
                 "usage: tiled_map_speed write SIDE FILE | read FILE | "
                 "from-maps TABLE BASE FILE\n");
    return 2;
  }
}
