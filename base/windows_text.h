/*
 * Converts text between UTF-8 and UTF-16 with two Windows calls each way: the first measures, the
 * second fills.
 */
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace mapper {

// Windows takes and gives names and messages as UTF-16; the programs keep
// them as UTF-8.
inline std::wstring Utf16(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  // An output size of 0 asks only for the length; with the input length given, no terminating null
  // is counted.
  std::wstring text(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(),
                      static_cast<int>(text.size()));
  return text;
}

inline std::string Utf8(std::wstring_view utf16) {
  // For an empty text both calls return 0, which leaves an empty string.
  const int size = static_cast<int>(utf16.size());
  std::string text(WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr,
                                       0, nullptr, nullptr),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(),
                      static_cast<int>(text.size()), nullptr, nullptr);
  return text;
}

}  // namespace mapper
