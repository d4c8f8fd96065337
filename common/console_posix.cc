/*
 * Sets up the console on standard output and waits for single keys on a POSIX terminal. A key wait
 * takes the terminal out of line mode and has to put it back, so the old mode also sits in globals
 * that a signal handler can reach.
 */
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iostream>

#include "common/console.h"

namespace mapper {
namespace {

// Restores the terminal should Ctrl-C arrive during a key wait.
termios saved_terminal_mode;
int saved_terminal_fd = -1;

// The raised signal stays blocked until this handler returns, then ends the process by its default
// action.
void RestoreTerminalAndRaise(int signal_number) {
  tcsetattr(saved_terminal_fd, TCSANOW, &saved_terminal_mode);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

Console Console::ForStandardStreams() {
  std::ios::sync_with_stdio(false);
  if (!isatty(STDOUT_FILENO)) {
    return Console(std::cout, STDIN_FILENO, Rendering::kPlain);
  }
  winsize size{};
  const int width = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col
                        ? size.ws_col
                        : 80;
  return Console(std::cout, STDIN_FILENO, Rendering::kTerminal,
                 kRefreshInterval, width);
}

void Console::ReadKey() {
  termios mode{};
  const bool raw = isatty(key_fd_) && tcgetattr(key_fd_, &mode) == 0;
  struct sigaction previous_int {
  }, previous_term{};
  if (raw) {
    saved_terminal_mode = mode;
    saved_terminal_fd = key_fd_;
    struct sigaction restore {};
    restore.sa_handler = RestoreTerminalAndRaise;
    sigaction(SIGINT, &restore, &previous_int);
    sigaction(SIGTERM, &restore, &previous_term);
    termios key_mode = mode;
    key_mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;
    tcsetattr(key_fd_, TCSANOW, &key_mode);
  }
  char key;
  // End of input gives 0 and ends the wait; only an interrupted read is tried again.
  while (read(key_fd_, &key, 1) < 0 && errno == EINTR) {
  }
  if (raw) {
    // The mode goes back before the old handlers do, so a signal in between still restores the
    // terminal.
    tcsetattr(key_fd_, TCSANOW, &mode);
    sigaction(SIGINT, &previous_int, nullptr);
    sigaction(SIGTERM, &previous_term, nullptr);
  }
}

// Leaves out argv[0], so argc must be at least 1.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace mapper
