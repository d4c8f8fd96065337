// The Tiled map reader and writer on their own, for bench/run:
//   tiled_map_speed write SIDE FILE   a SIDE x SIDE map of generated cells
//   tiled_map_speed read FILE         both passes, 64 KB blocks at a time
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "format/tiled_map_reader.h"
#include "format/tiled_map_writer.h"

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

// Terrain of eight kinds, a town in one hexagon of five, a unit in one of
// thirty: pseudo-random, the same every run.
void Write(int side, const char* name) {
  mapper::TiledMapLayout layout;
  layout.size = {static_cast<std::int16_t>(side),
                 static_cast<std::int16_t>(side)};
  layout.tile_width = 28;
  layout.tile_height = 32;
  layout.hex_side = 16;
  for (int k = 0; k < 8; ++k) {
    layout.tiles[SegmentKind::kTerrain].push_back(
        {static_cast<unsigned char>('a' + k), static_cast<std::int16_t>(k),
         "terrain", "tiles/t.svg"});
  }
  layout.tiles[SegmentKind::kObject] = {{' ', 0, "", "tiles/o.svg"},
                                        {'#', 3, "town", "tiles/o3.svg"}};
  layout.tiles[SegmentKind::kVehicle] = {{' ', -1, "", "tiles/v.svg"},
                                         {'A', 261, "tank", "tiles/v1.svg"}};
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
  const mapper::TiledMap map =
      mapper::ReadTiledMap(name, FileBlocks(name), nullptr);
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
