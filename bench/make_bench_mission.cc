// Writes the exporter's worst case for a table: a mission whose every segment
// holds 249 distinct values, as many as a translation table can take. The
// map is 64 x 64 hexagons unless a side is given; "shuffled" places the same
// values at random (always the same way), so that no run of equal or
// counting values helps.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "testing/words.h"

using mapper::testing::AppendWord;

int main(int argc, char** argv) {
  const int side = argc >= 3 ? std::atoi(argv[2]) : 64;
  const bool shuffled = argc == 4 && std::string(argv[3]) == "shuffled";
  if (argc < 2 || argc > 4 || (argc == 4 && !shuffled) || side < 1 ||
      side > 32767) {
    std::cerr << "usage: make_bench_mission FILE [SIDE [shuffled]]\n";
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
  std::mt19937 random(37);
  for (int first : firsts) {
    if (shuffled) {
      // Held whole: only for small maps.
      std::vector<int> values(static_cast<std::size_t>(side) * side);
      for (std::size_t h = 0; h < values.size(); ++h) {
        values[h] = first + static_cast<int>((h * 7) % kValues);
      }
      std::shuffle(values.begin(), values.end(), random);
      bytes.clear();
      for (int value : values) AppendWord(bytes, value);
      out << bytes;
      continue;
    }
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
