#pragma once

#include <string>

#include "common/console.h"

namespace mapper {

bool IsRegularFile(const std::string& name);

// Stops the run, exit status 1, unless the name is a regular file that can be
// opened for reading.
void CheckFilePresent(Console& console, const std::string& name);

// The whole file; a failure is thrown as a FileFailure.
std::string ReadFileContents(const std::string& name);

}  // namespace mapper
