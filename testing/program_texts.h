#pragma once

#include <string>

namespace mapper::testing {

// Texts of the programs as the tests expect and write them, kept apart from
// the programs' own copies so that a change to those shows.

// The first row of every screen.
inline const std::string kBanner =
    "                 Corvanthule 2 Map translation program V 1.00"
    "                  ";

// The first line of a translation table file, without its line end.
inline const std::string kTableTitle =
    "# CORVANTHULE 2 (tm) Mapper Version 1.0";

}  // namespace mapper::testing
