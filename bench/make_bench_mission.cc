// Writes the exporter's worst case: a 64 x 64 mission whose every segment
// holds 249 distinct values, as many as a translation table can take.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void AppendWord(std::string& bytes, int value) {
  const auto word = static_cast<std::uint16_t>(value);
  bytes += static_cast<char>(word & 0xFF);
  bytes += static_cast<char>(word >> 8);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_bench_mission FILE\n";
    return 2;
  }
  constexpr int kSide = 64;
  constexpr int kValues = 249;
  std::string bytes(614, '\0');
  AppendWord(bytes, kSide);
  AppendWord(bytes, kSide);
  // Unit codes with two nationality flags at once, so that every vehicle
  // value is new and described.
  const int firsts[] = {100, -5000, 3000};
  for (int first : firsts) {
    for (int hexagon = 0; hexagon < kSide * kSide; ++hexagon) {
      AppendWord(bytes, first + (hexagon * 7) % kValues);
    }
  }
  bytes += std::string(256, '\0');
  std::ofstream(argv[1], std::ios::binary) << bytes;
  return 0;
}
