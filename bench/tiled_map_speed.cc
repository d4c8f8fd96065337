// The Tiled map reader and writer on their own, for bench/run:
//   tiled_map_speed write SIDE FILE   a SIDE x SIDE map of generated cells
//                                     (its palette's tileset files beside it)
//   tiled_map_speed read FILE         both passes, 64 KB blocks at a time
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "exporter/palette.h"
#include "format/tiled_cells_reader.h"
#include "format/tiled_map_reader.h"
#include "format/tiled_map_writer.h"
#include "format/tiled_tileset_writer.h"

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
  } else {
    std::fprintf(stderr,
                 "usage: tiled_map_speed write SIDE FILE | read FILE\n");
    return 2;
  }
}
