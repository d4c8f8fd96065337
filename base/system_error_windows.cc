#include <windows.h>

#include <iterator>
#include <string_view>

#include "base/system_error.h"
#include "base/windows_text.h"

namespace mapper {

std::string SystemErrorText(int error_number) {
  wchar_t text[512];
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error_number), 0, text, std::size(text), nullptr);
  std::wstring_view message(text, length);
  // The report puts the error number and its own full stop after it.
  while (!message.empty() && std::wstring_view(L" \r\n.").find(
                                 message.back()) != std::wstring_view::npos) {
    message.remove_suffix(1);
  }
  return message.empty() ? "Unknown error" : Utf8(message);
}

}  // namespace mapper
