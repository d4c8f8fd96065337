#pragma once

#include <cstddef>
#include <ostream>

namespace mapper {

// Standard output, where the report goes. A failed write never stops the
// run (the files matter more than the screen): the rest of the report is
// dropped and the first failure is kept for the run to tell at its end.
std::ostream& ReportOutput();

// The system's error number of the first failed write; 0 while none failed.
int ReportOutputError();

// Writes the bytes to standard output; the system's error number, or 0.
// In report_output_posix.cc and report_output_windows.cc.
int WriteStandardOutput(const char* data, std::size_t size);

}  // namespace mapper
