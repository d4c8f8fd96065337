#pragma once

#include <string>

namespace mapper {

// The system's text for an error number (system_error_posix.cc,
// system_error_windows.cc).
std::string SystemErrorText(int error_number);

// The text with its number, as the error rows show it: "Input/output error
// (error 5)".
std::string ErrorReason(int error_number);

}  // namespace mapper
