#include <windows.h>
// After windows.h, which they need.
#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "common/console.h"
#include "common/windows_text.h"

namespace mapper {
namespace {

constexpr int kControlC = 3;

// What the program changes in the console, given back at its exit.
HANDLE screen = INVALID_HANDLE_VALUE;
DWORD screen_mode = 0;
UINT output_code_page = 0;

void RestoreScreen() {
  SetConsoleMode(screen, screen_mode);
  SetConsoleOutputCP(output_code_page);
}

}  // namespace

Console Console::ForStandardStreams() {
  std::ios::sync_with_stdio(false);
  // Bytes go out and come in unchanged: line ends stay LF, as elsewhere.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  const int keys = _fileno(stdin);
  screen = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO shown{};
  if (!GetConsoleMode(screen, &screen_mode) ||
      !GetConsoleScreenBufferInfo(screen, &shown)) {
    return Console(std::cout, keys, Rendering::kPlain);
  }
  output_code_page = GetConsoleOutputCP();
  std::atexit(RestoreScreen);
  SetConsoleOutputCP(CP_UTF8);
  const int width = shown.srWindow.Right - shown.srWindow.Left + 1;
  if (SetConsoleMode(screen,
                     screen_mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    return Console(std::cout, keys, Rendering::kTerminal, kRefreshInterval,
                   width);
  }
  // An older console takes its colours through calls; its normal colours
  // are the ones it had before the program started.
  const WORD normal = shown.wAttributes;
  return Console(std::cout, keys, Rendering::kTerminal, kRefreshInterval, width,
                 [normal](std::uint8_t attribute) {
                   SetConsoleTextAttribute(screen, attribute == kNormalAttribute
                                                       ? normal
                                                       : attribute);
                 });
}

void Console::ReadKey() {
  DWORD mode = 0;
  if (!GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(key_fd_)),
                      &mode)) {
    char key;
    _read(key_fd_, &key, 1);
    return;
  }
  const int key = _getch();
  // Ctrl-C, which _getch takes as a key, ends the run here as anywhere else.
  if (key == kControlC) std::exit(static_cast<int>(STATUS_CONTROL_C_EXIT));
  // A function or arrow key comes as two codes.
  if (key == 0 || key == 0xE0) _getch();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // The wide command line holds every name exactly; argv only in the
  // system's 8-bit code page.
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8(words[i]));
  LocalFree(words);
  return arguments;
}

}  // namespace mapper
