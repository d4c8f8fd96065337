#pragma once

#include <string>

#include "testing/program_texts.h"

namespace mapper::testing {

// How each program's screen starts when it is given no file names: the
// banner, the note, the diagram and the empty row after it.

inline const std::string kExportHead =
    kBanner + "\n\n" +
    "Note: No filenames were specified. Using defaults:\n\n"
    "                ┌──────────────┐      37.TER\n"
    "MISS037.DAT ────┤ TRANSLAT.TBL ├───>  37.OBJ\n"
    "                └──────────────┘      37.VEH\n\n";

inline const std::string kImportHead =
    kBanner + "\n\n" +
    "                  37.TER ┐   ┌──────────────┐\n"
    "Using filenames:  37.OBJ ┼───┤ TRANSLAT.TBL ├──> MISS037.DAT\n"
    "                  37.VEH ┘   └──────────────┘\n\n";

}  // namespace mapper::testing
