#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "base/process.h"
#include "screen/console.h"
#include "screen/report_output.h"

namespace mapper {

Console Console::ForStandardStreams() {
  // A dumb terminal takes no cursor moves: it gets the plain text.
  const char* terminal = std::getenv("TERM");
  if (!isatty(STDOUT_FILENO) ||
      (terminal && std::string_view(terminal) == "dumb")) {
    return Console(ReportOutput(), STDIN_FILENO, Rendering::kPlain);
  }
  winsize size{};
  const int width = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col
                        ? size.ws_col
                        : 80;
  return Console(ReportOutput(), STDIN_FILENO, Rendering::kTerminal,
                 kRefreshInterval, width, ColourSetter());
}

void Console::ReadKey() {
  termios mode{};
  const bool raw = isatty(key_fd_) && tcgetattr(key_fd_, &mode) == 0;
  if (raw) {
    termios key_mode = mode;
    key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
    tcsetattr(key_fd_, TCSANOW, &key_mode);
  }
  // An interruption ends the wait; the terminal gets its mode back first.
  char key;
  while (read(key_fd_, &key, 1) < 0 && errno == EINTR &&
         !InterruptionArrived()) {
  }
  if (raw) tcsetattr(key_fd_, TCSANOW, &mode);
  ThrowIfInterrupted();
}

}  // namespace mapper
