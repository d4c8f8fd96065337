#include "format/tiled_cells_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace mapper {
namespace {

const std::vector<std::uint32_t> kCells = {1, 65538,      0,    131073,
                                           7, 4294967295, 65600};

std::string RecordOf(const std::vector<std::uint32_t>& cells,
                     CellsRecord record = CellsRecord()) {
  record.Add(cells);
  return record.Text();
}

// Known answers, worked out apart from this code; the earlier form is the
// one maps of earlier exports hold, and must still match them.
TEST(CellsRecordTest, GivesTheFingerprintOfEachForm) {
  EXPECT_EQ(RecordOf(kCells), "fnv1a64x4:e885c50d49208177");
  EXPECT_EQ(RecordOf({}), "fnv1a64x4:f7973b6e20c97451");
  EXPECT_EQ(RecordOf(kCells, CellsRecord::Like("fnv1a64:0123456789abcdef")),
            "fnv1a64:c748d15fd95422ae");
  EXPECT_EQ(RecordOf({}, CellsRecord::Like("fnv1a64:")),
            "fnv1a64:cbf29ce484222325");
  // Anything else is compared with the present form.
  for (const std::optional<std::string>& record :
       {std::optional<std::string>(), std::optional<std::string>("fnv1a64x4:"),
        std::optional<std::string>("fnv1a64"),
        std::optional<std::string>("")}) {
    EXPECT_EQ(RecordOf(kCells, CellsRecord::Like(record)),
              "fnv1a64x4:e885c50d49208177");
  }
}

// The cells come in runs of any length: a run that ends within a round of
// four hashes must leave the next cell to the right one.
TEST(CellsRecordTest, IsTheSameHoweverTheCellsAreSplit) {
  std::vector<std::uint32_t> row;
  for (std::uint32_t k = 0; k < 23; ++k) row.push_back(k * 65537 + 1);
  const std::string whole = RecordOf(row);
  for (std::size_t size = 1; size <= 9; ++size) {
    CellsRecord record;
    for (std::size_t k = 0; k < row.size(); k += size) {
      record.Add(std::span(row).subspan(k, std::min(size, row.size() - k)));
    }
    EXPECT_EQ(record.Text(), whole) << "runs of " << size;
  }
}

// Painting one cell, or moving a tile to another cell of the same hash or
// of another, is told.
TEST(CellsRecordTest, ChangesWithAnyCellChangedOrMoved) {
  const std::vector<std::uint32_t> row = {5, 5, 5, 5, 5, 9, 5, 5, 5};
  const std::string record = RecordOf(row);
  for (std::size_t k = 0; k < row.size(); ++k) {
    std::vector<std::uint32_t> painted = row;
    painted[k] ^= 1u << (k % 32);
    EXPECT_NE(RecordOf(painted), record) << "cell " << k;
  }
  for (const std::size_t to : {1, 4, 8}) {
    std::vector<std::uint32_t> moved = row;
    std::swap(moved[5], moved[to]);
    EXPECT_NE(RecordOf(moved), record) << "to cell " << to;
  }
  EXPECT_NE(RecordOf({5, 5, 5, 5, 5, 9, 5, 5}), record);  // one cell fewer
}

}  // namespace
}  // namespace mapper
