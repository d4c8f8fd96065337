#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "screen/console.h"

namespace mapper::fuzz {

// The harnesses' files live in a scratch directory of their process, under
// $TMPDIR, that is removed when the process exits.

// Removes what the previous input left in the scratch directory.
void ClearScratch();
// The absolute name of a file in the scratch directory.
std::string ScratchFile(std::string_view name);
// Writes the file and gives its absolute name.
std::string WriteScratchFile(std::string_view name, std::string_view bytes);
std::string ReadScratchFile(std::string_view name);

// A console that renders plain into memory and never waits for a key.
struct QuietConsole {
  std::ostringstream screen;
  Console console{screen, -1, Rendering::kPlain};
};

// Reports a broken property, with the screen that led to it where there is
// one, then aborts so that libFuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what);
[[noreturn]] void Fail(std::string_view what, const QuietConsole& quiet);

}  // namespace mapper::fuzz
