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

namespace {

// The terminal in the mode for a key, without echo, from construction to
// destruction, whatever way the wait ends; then in its own mode again.
class KeyWait {
 public:
  KeyWait(int fd, const termios& own)
      : fd_(fd), own_(own), first_key_(own), rest_of_key_(own) {
    for (termios* mode : {&first_key_, &rest_of_key_}) {
      mode->c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    }
    first_key_.c_cc[VMIN] = 1;
    first_key_.c_cc[VTIME] = 0;
    // Whatever comes within a tenth of a second, none at the end.
    rest_of_key_.c_cc[VMIN] = 0;
    rest_of_key_.c_cc[VTIME] = 1;
    tcsetattr(fd_, TCSANOW, &first_key_);
  }
  ~KeyWait() { tcsetattr(fd_, TCSANOW, &own_); }
  KeyWait(const KeyWait&) = delete;
  KeyWait& operator=(const KeyWait&) = delete;

  void ReadRestOfKey() { tcsetattr(fd_, TCSANOW, &rest_of_key_); }

 private:
  int fd_;
  termios own_;
  termios first_key_;
  termios rest_of_key_;
};

// A read that a signal does not end, unless it is an interruption.
ssize_t ReadUninterrupted(int fd, char* bytes, std::size_t size) {
  for (;;) {
    const ssize_t count = read(fd, bytes, size);
    if (count >= 0 || errno != EINTR || InterruptionArrived()) return count;
  }
}

}  // namespace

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
  termios own{};
  if (!isatty(key_fd_) || tcgetattr(key_fd_, &own) != 0) {
    char key;
    ReadUninterrupted(key_fd_, &key, 1);
    ThrowIfInterrupted();
    return;
  }
  // An interruption ends the wait; the terminal gets its mode back first.
  {
    KeyWait wait(key_fd_, own);
    char keys[64];
    if (ReadUninterrupted(key_fd_, keys, sizeof keys) > 0) {
      // The rest of an arrow's or a function key's sequence follows at once;
      // left unread, the shell would take it as typed.
      wait.ReadRestOfKey();
      while (ReadUninterrupted(key_fd_, keys, sizeof keys) > 0) {
      }
    }
  }
  ThrowIfInterrupted();
}

}  // namespace mapper
