// Writes the exporter's worst case for a table: a mission whose every segment
// holds 249 distinct values, as many as a translation table can take. The
// map is 64 x 64 hexagons unless a side is given.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "testing/words.h"

using mapper::testing::AppendWord;

int main(int argc, char** argv) {
  const int side = argc == 3 ? std::atoi(argv[2]) : 64;
  if (argc < 2 || argc > 3 || side < 1 || side > 32767) {
    std::cerr << "usage: make_bench_mission FILE [SIDE]\n";
    return 2;
  }
  constexpr int kValues = 249;
  std::ofstream out(argv[1], std::ios::binary);
  std::string bytes(614, '\0');
  AppendWord(bytes, side);
  AppendWord(bytes, side);
  out << bytes;
  // Unit codes with two nationality flags at once, so that every vehicle
  // value is new and described. Written a row at a time: a large map does
  // not fit in memory whole.
  const int firsts[] = {100, -5000, 3000};
  for (int first : firsts) {
    std::int64_t hexagon = 0;
    for (int row = 0; row < side; ++row) {
      bytes.clear();
      for (int column = 0; column < side; ++column, ++hexagon) {
        AppendWord(bytes, first + static_cast<int>((hexagon * 7) % kValues));
      }
      out << bytes;
    }
  }
  out << std::string(256, '\0');
  return out.good() ? 0 : 1;
}
