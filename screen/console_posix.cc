#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "base/process.h"
#include "screen/console.h"
#include "screen/report_output.h"

namespace mapper {

namespace {

// A key wait's terminal and mode, for SIGCONT to set again: while the
// program was stopped the shell put its own mode back. Null outside a wait.
struct WaitMode {
  int fd;
  termios mode;
};
std::atomic<const WaitMode*> wait_mode{nullptr};
static_assert(std::atomic<const WaitMode*>::is_always_lock_free,
              "read in a signal handler");

void SetWaitModeAgain(int) {
  const int saved_errno = errno;
  const WaitMode* wait = wait_mode.load();
  // A job continued in the background would stop on the change; its read
  // stops it until it is in front again, and SIGCONT comes once more.
  if (wait && tcgetpgrp(wait->fd) == getpgrp()) {
    tcsetattr(wait->fd, TCSANOW, &wait->mode);
  }
  errno = saved_errno;
}

// The terminal in the mode for a key, without echo, from construction to
// destruction, whatever way the wait ends; then in its own mode again.
class KeyWait {
 public:
  KeyWait(int fd, const termios& own)
      : own_(own), first_key_{fd, own}, rest_of_key_{fd, own} {
    for (termios* mode : {&first_key_.mode, &rest_of_key_.mode}) {
      mode->c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    }
    first_key_.mode.c_cc[VMIN] = 1;
    first_key_.mode.c_cc[VTIME] = 0;
    // Whatever comes within a tenth of a second, none at the end.
    rest_of_key_.mode.c_cc[VMIN] = 0;
    rest_of_key_.mode.c_cc[VTIME] = 1;
    struct sigaction action {};
    action.sa_handler = SetWaitModeAgain;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &action, &previous_action_);
    Use(first_key_);
  }
  ~KeyWait() {
    wait_mode.store(nullptr);
    tcsetattr(first_key_.fd, TCSANOW, &own_);
    sigaction(SIGCONT, &previous_action_, nullptr);
  }
  KeyWait(const KeyWait&) = delete;
  KeyWait& operator=(const KeyWait&) = delete;

  void ReadRestOfKey() { Use(rest_of_key_); }

 private:
  // Recorded first, so that a SIGCONT in between sets the new mode too.
  void Use(const WaitMode& wait) {
    wait_mode.store(&wait);
    tcsetattr(wait.fd, TCSANOW, &wait.mode);
  }

  termios own_;
  WaitMode first_key_;
  WaitMode rest_of_key_;
  struct sigaction previous_action_ {};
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
  if (!isatty(STDOUT_FILENO)) {
    return Console(ReportOutput(), kNoKeys, Rendering::kPlain);
  }
  if (terminal && std::string_view(terminal) == "dumb") {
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
