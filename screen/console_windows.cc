#include <windows.h>
// After windows.h, which they need.
#include <conio.h>
#include <fcntl.h>
#include <io.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "base/process.h"
#include "screen/console.h"
#include "screen/report_output.h"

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
  // Keys come in unchanged; the report goes out through WriteFile, so its
  // line ends stay LF, as elsewhere.
  _setmode(_fileno(stdin), _O_BINARY);
  const int keys = _fileno(stdin);
  screen = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO shown{};
  if (!GetConsoleMode(screen, &screen_mode) ||
      !GetConsoleScreenBufferInfo(screen, &shown)) {
    return Console(ReportOutput(), kNoKeys, Rendering::kPlain);
  }
  output_code_page = GetConsoleOutputCP();
  std::atexit(RestoreScreen);
  SetConsoleOutputCP(CP_UTF8);
  const int width = shown.srWindow.Right - shown.srWindow.Left + 1;
  if (SetConsoleMode(screen,
                     screen_mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    return Console(ReportOutput(), keys, Rendering::kTerminal, kRefreshInterval,
                   width, ColourSetter());
  }
  if (const AttributeSetter none = ColourSetter()) {
    return Console(ReportOutput(), keys, Rendering::kTerminal, kRefreshInterval,
                   width, none);
  }
  // An older console takes its colours through calls; its normal colours
  // are the ones it had before the program started.
  const WORD normal = shown.wAttributes;
  return Console(ReportOutput(), keys, Rendering::kTerminal, kRefreshInterval,
                 width, [normal](std::uint8_t attribute) {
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
  if (key == kControlC) throw Interrupted{SIGINT};
  // A function or arrow key comes as two codes.
  if (key == 0 || key == 0xE0) _getch();
}

}  // namespace mapper
