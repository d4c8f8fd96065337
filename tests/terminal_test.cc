// Both programs on a real terminal: tmux runs each in a detached 80 x 25
// session, and what it shows is compared with the plain transcript of the
// same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testing/eventually.h"
#include "testing/fixtures.h"
#include "testing/program_runner.h"
#include "testing/program_texts.h"

namespace mapper::testing {
namespace {

using namespace std::chrono_literals;

// Rows without the trailing blanks tmux drops and without the empty rows
// below the last one written.
std::vector<std::string> TrimmedRows(const std::string& screen) {
  std::vector<std::string> rows = Rows(screen);
  for (std::string& row : rows) {
    row.erase(row.find_last_not_of(' ') + 1);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

// The colours of a cell as SGR codes: 39 and 49 are the terminal's own.
struct Style {
  int foreground = 39;
  int background = 49;
  bool other_attribute = false;  // bold, underline, inverse and the like
  bool operator==(const Style&) const = default;
};

void PrintTo(const Style& style, std::ostream* os) {
  *os << style.foreground << " on " << style.background
      << (style.other_attribute ? " with an attribute" : "");
}

void ApplySgr(const std::string& parameters, Style& style) {
  std::vector<int> codes;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = parameters.find(';', start);
    const std::string code = parameters.substr(start, end - start);
    codes.push_back(code.empty() ? 0 : std::stoi(code));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (const int code : codes) {
    if (code == 0) {
      style = Style{};
    } else if ((code >= 30 && code <= 39) || (code >= 90 && code <= 97)) {
      style.foreground = code;
    } else if ((code >= 40 && code <= 49) || (code >= 100 && code <= 107)) {
      style.background = code;
    } else {
      // Any other code, 256-colour and RGB colours among them.
      style.other_attribute = true;
    }
  }
}

// The style of every cell of every row of a capture with escape sequences.
std::vector<std::vector<Style>> CellStyles(const std::string& capture) {
  std::vector<std::vector<Style>> rows(1);
  Style style;
  for (std::size_t i = 0; i < capture.size(); ++i) {
    const auto byte = static_cast<unsigned char>(capture[i]);
    if (byte == '\x1b' && capture.compare(i + 1, 1, "[") == 0) {
      const std::size_t end = capture.find('m', i);
      if (end == std::string::npos) break;
      ApplySgr(capture.substr(i + 2, end - i - 2), style);
      i = end;
    } else if (byte == '\n') {
      rows.emplace_back();
    } else if ((byte & 0xC0) != 0x80) {  // a character, not its continuation
      rows.back().push_back(style);
    }
  }
  return rows;
}

// A tmux server of its own with one 80 x 25 session running a program. The
// shell around the program records its exit status and then keeps the pane,
// so that the screen stays readable after the program ends; Ctrl-C there
// ends only the program.
class TmuxSession {
 public:
  TmuxSession(const ScratchDirectory& directory, const std::string& program,
              const std::vector<std::string>& arguments)
      : socket_((socket_directory_.path() / "tmux").string()) {
    std::vector<std::string> start = {
        "start-server",
        ";",
        "set-option",
        "-g",
        "status",
        "off",
        ";",
        "new-session",
        "-d",
        "-s",
        "run",
        "-x",
        "80",
        "-y",
        "25",
        "-c",
        directory.path().string(),
        "sh",
        "-c",
        "trap : INT; \"$@\"; tmux set-option -g @status \"$?\"; exec sleep "
        "3600",
        "sh",
        program};
    start.insert(start.end(), arguments.begin(), arguments.end());
    started_ = Tmux(start).status == 0;
  }
  ~TmuxSession() { Tmux({"kill-server"}); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }

  std::optional<int> ExitStatus() const {
    const std::string shown = Option("@status");
    if (shown.empty()) return std::nullopt;
    return std::stoi(shown);
  }

  // A user option that a command in the pane sets; empty until it does.
  std::string Option(const std::string& name) const {
    std::string shown =
        Tmux({"display-message", "-p", "-t", "run", "#{" + name + "}"}).screen;
    if (!shown.empty() && shown.back() == '\n') shown.pop_back();
    return shown;
  }

  // The history and the screen, wrapped rows joined.
  std::string Text() const { return Capture({}); }
  std::string TextWithColours() const { return Capture({"-e"}); }

  void SendKey(const std::string& key) const {
    Tmux({"send-keys", "-t", "run", key});
  }
  // Types the characters, none taken as a key's name.
  void Type(const std::string& text) const {
    Tmux({"send-keys", "-t", "run", "-l", text});
  }

  // The pane's terminal modes as `stty -a` shows them.
  std::string TerminalModes() const {
    const std::string terminal =
        Tmux({"display-message", "-p", "-t", "run", "#{pane_tty}"}).screen;
    return RunCommand({"sh", "-c", "stty -a < \"$0\"",
                       terminal.substr(0, terminal.find('\n'))})
        .screen;
  }

 private:
  ProgramRun Tmux(std::vector<std::string> arguments) const {
    // UTF-8 whatever the locale, and no user's configuration.
    arguments.insert(arguments.begin(),
                     {"tmux", "-u", "-S", socket_, "-f", "/dev/null"});
    return RunCommand(arguments);
  }

  std::string Capture(std::vector<std::string> options) const {
    std::vector<std::string> arguments = {"capture-pane", "-p", "-J", "-S", "-",
                                          "-t",           "run"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return Tmux(arguments).screen;
  }

  // A server of its own, whose socket goes with the directory.
  ScratchDirectory socket_directory_;
  std::string socket_;
  bool started_ = false;
};

void WriteMission(const ScratchDirectory& directory) {
  MissionMap map = UniformMap(4, 3, 0);
  map.terrain = {10, 11, 12, 13, 10, 11, 12, 13, 10, 11, 12, 13};
  map.vehicle = {-1, 257, -1, -1, -1, -1, 514, -1, -1, -1, -1, -1};
  directory.Write("MISS037.DAT", MissionFile(map));
}

// The maps and table of an export to import again.
void WriteExport(const ScratchDirectory& directory) {
  WriteMission(directory);
  const ProgramRun run = RunIn(directory, ProgramPath("mapexport"), {});
  ASSERT_EQ(run.status, 0) << run.screen;
}

void WriteExportWithAnUndefinedVehicle(const ScratchDirectory& directory) {
  WriteExport(directory);
  directory.Write("37.VEH", AsciiMapFile({"    ", "  Z ", "    "}));
}

const Style kWhiteOnCyan{97, 46};
const Style kWhiteOnBlue{97, 44};

struct TerminalCase {
  std::string name;
  std::string program;
  std::function<void(const ScratchDirectory&)> arrange;
  Style banner;
  bool waits_for_key;
  int status;
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class NativeTerminal : public ::testing::TestWithParam<TerminalCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunCommand({"tmux", "-V"}).status, 0)
        << "tmux is needed to run the programs on a real terminal; "
           "tools/test installs it";
  }
};

TEST_P(NativeTerminal, ShowsThePlainTranscriptBelowAColouredBanner) {
  const TerminalCase& run_case = GetParam();
  ScratchDirectory plain_directory;
  run_case.arrange(plain_directory);
  ScratchDirectory terminal_directory;
  run_case.arrange(terminal_directory);
  ASSERT_FALSE(HasFatalFailure());
  const ProgramRun plain = RunIn(plain_directory, run_case.program, {});
  EXPECT_EQ(plain.status, run_case.status);
  const std::vector<std::string> transcript = TrimmedRows(plain.screen);

  const TmuxSession session(terminal_directory, run_case.program, {});
  ASSERT_TRUE(session.started());
  if (run_case.waits_for_key) {
    // The whole explanation is on the screen before the wait.
    EXPECT_TRUE(Eventually([&] {
      return TrimmedRows(session.Text()) == transcript;
    })) << session.Text();
    EXPECT_FALSE(
        Eventually([&] { return session.ExitStatus().has_value(); }, 500ms))
        << "the program waits for a key";
    session.SendKey("x");
  }
  ASSERT_TRUE(Eventually([&] { return session.ExitStatus().has_value(); }))
      << session.Text();
  EXPECT_EQ(session.ExitStatus(), run_case.status);

  EXPECT_EQ(TrimmedRows(session.Text()), transcript);
  const std::vector<std::vector<Style>> styles =
      CellStyles(session.TextWithColours());
  ASSERT_GE(styles.size(), transcript.size());
  EXPECT_EQ(styles[0], std::vector<Style>(kBanner.size(), run_case.banner))
      << "the banner fills its row";
  std::vector<std::size_t> coloured_rows;
  for (std::size_t row = 1; row < styles.size(); ++row) {
    if (styles[row] != std::vector<Style>(styles[row].size(), Style{})) {
      coloured_rows.push_back(row);
    }
  }
  EXPECT_EQ(coloured_rows, std::vector<std::size_t>{})
      << "every row below the banner is in the normal attribute";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, NativeTerminal,
    ::testing::Values(TerminalCase{"export", ProgramPath("mapexport"),
                                   WriteMission, kWhiteOnCyan, false, 0},
                      TerminalCase{"import", ProgramPath("mapimport"),
                                   WriteExport, kWhiteOnBlue, false, 0},
                      TerminalCase{"import_stopped_by_an_undefined_character",
                                   ProgramPath("mapimport"),
                                   WriteExportWithAnUndefinedVehicle,
                                   kWhiteOnBlue, true, 1}),
    [](const auto& info) { return info.param.name; });

class NativeTerminalConventions : public ::testing::TestWithParam<std::string> {
};

// NO_COLOR asks for no colours at all; a dumb terminal gets the plain text,
// which has none either.
TEST_P(NativeTerminalConventions, LeaveTheBannerUncoloured) {
  ASSERT_EQ(RunCommand({"tmux", "-V"}).status, 0);
  ScratchDirectory plain_directory;
  WriteMission(plain_directory);
  ScratchDirectory terminal_directory;
  WriteMission(terminal_directory);
  const std::vector<std::string> transcript =
      TrimmedRows(RunIn(plain_directory, ProgramPath("mapexport"), {}).screen);
  const TmuxSession session(terminal_directory, "env",
                            {GetParam(), ProgramPath("mapexport")});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(Eventually([&] { return session.ExitStatus().has_value(); }))
      << session.Text();
  EXPECT_EQ(TrimmedRows(session.Text()), transcript);
  const std::vector<std::vector<Style>> styles =
      CellStyles(session.TextWithColours());
  ASSERT_FALSE(styles.empty());
  EXPECT_EQ(styles[0], std::vector<Style>(kBanner.size(), Style{}));
}

INSTANTIATE_TEST_SUITE_P(Variables, NativeTerminalConventions,
                         ::testing::Values("NO_COLOR=1",
                                           "NO_COLOR=", "TERM=dumb"),
                         [](const auto& info) {
                           return info.param.front() == 'T'
                                      ? std::string("dumb_terminal")
                                      : "no_colour_" +
                                            std::to_string(info.index);
                         });

bool Shows(const TmuxSession& session, const std::string& text) {
  return session.Text().find(text) != std::string::npos;
}

// The shell around the program outlives Ctrl-C, so that it can show how
// the program left the terminal.
TEST(NativeTerminalInterruption,
     CtrlCInTheKeyWaitEndsTheRunAndRestoresTheTerminal) {
  ASSERT_EQ(RunCommand({"tmux", "-V"}).status, 0);
  ScratchDirectory directory;
  WriteExportWithAnUndefinedVehicle(directory);
  ASSERT_FALSE(HasFatalFailure());
  const TmuxSession session(
      directory, "sh",
      {"-c", "trap : INT; \"$0\"; status=$?; stty -a > modes; exit $status",
       ProgramPath("mapimport")});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(Eventually([&] { return Shows(session, "Conversion halted"); }))
      << session.Text();
  session.SendKey("C-c");
  ASSERT_TRUE(Eventually([&] { return session.ExitStatus().has_value(); }))
      << session.Text();
  EXPECT_EQ(session.ExitStatus(), 128 + 2) << "ended as SIGINT ends a run";
  const std::string modes = directory.Read("modes");
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
}

// With the report piped into a pager, nobody is asked for a key: the run
// ends at once, with its status, and takes no key that the terminal's next
// reader is owed.
TEST(NativeTerminalPipe, AReportIntoAPipeEndsWithoutAKeyWait) {
  ASSERT_EQ(RunCommand({"tmux", "-V"}).status, 0);
  ScratchDirectory directory;
  WriteExportWithAnUndefinedVehicle(directory);
  ASSERT_FALSE(HasFatalFailure());
  const TmuxSession session(directory, "sh",
                            {"-c", "{ \"$0\"; echo \"status $?\"; } | cat",
                             ProgramPath("mapimport")});
  ASSERT_TRUE(session.started());
  EXPECT_TRUE(Eventually([&] { return session.ExitStatus().has_value(); }))
      << "waits for a key: " << session.Text();
  EXPECT_TRUE(Shows(session, "Conversion halted")) << session.Text();
  EXPECT_TRUE(Shows(session, "status 1")) << session.Text();
}

struct KeyCase {
  std::string name;
  std::string key;  // as tmux send-keys names it
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class NativeTerminalKeyWait : public ::testing::TestWithParam<KeyCase> {};

// A key that sends several bytes is taken whole: whatever of it the program
// left unread, the shell would read after it as typed, such as "[D" for an
// arrow. The shell's read after the program gets only the Enter sent later.
TEST_P(NativeTerminalKeyWait, TakesTheWholeKeyAndLeavesTheShellNothing) {
  ASSERT_EQ(RunCommand({"tmux", "-V"}).status, 0);
  ScratchDirectory directory;
  WriteExportWithAnUndefinedVehicle(directory);
  ASSERT_FALSE(HasFatalFailure());
  const TmuxSession session(
      directory, "sh",
      {"-c",
       "\"$0\"; status=$?; tmux set-option -g @ended 1; IFS= read -r rest; "
       "printf %s \"$rest\" > leftover; exit $status",
       ProgramPath("mapimport")});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(Eventually([&] { return Shows(session, "Conversion halted"); }))
      << session.Text();
  session.SendKey(GetParam().key);
  ASSERT_TRUE(Eventually([&] { return session.Option("@ended") == "1"; }))
      << session.Text();
  session.SendKey("Enter");
  ASSERT_TRUE(Eventually([&] { return session.ExitStatus().has_value(); }))
      << session.Text();
  EXPECT_EQ(session.ExitStatus(), 1);
  EXPECT_EQ(directory.Read("leftover"), "") << "left for the shell";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NativeTerminalKeyWait,
    ::testing::Values(KeyCase{"arrow", "Left"}, KeyCase{"function_key", "F1"},
                      KeyCase{"two_byte_letter", "\u00e9"}),
    [](const auto& info) { return info.param.name; });

// While the program is stopped the shell sets its own modes, with echo and
// whole lines; after fg the wait is a key wait again: one key, no Enter,
// ends it, and the key is not shown.
TEST(NativeTerminalJobControl, AKeyEndsTheWaitAfterCtrlZAndFg) {
  ASSERT_EQ(RunCommand({"tmux", "-V"}).status, 0);
  ScratchDirectory plain_directory;
  WriteExportWithAnUndefinedVehicle(plain_directory);
  ScratchDirectory directory;
  WriteExportWithAnUndefinedVehicle(directory);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> transcript =
      TrimmedRows(RunIn(plain_directory, ProgramPath("mapimport"), {}).screen);

  // An interactive shell with job control and none of the user's settings.
  const TmuxSession session(directory, "env",
                            {"PS1=$ ", "HISTFILE=", "INPUTRC=/dev/null",
                             std::string("PROGRAM=") + ProgramPath("mapimport"),
                             "bash", "--norc", "--noprofile", "-i"});
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(Eventually([&] {
    return TrimmedRows(session.Text()) == std::vector<std::string>{"$"};
  })) << session.Text();
  // In a subshell, so that the status is set when fg has ended it; spaced
  // as the shell shows a job.
  const std::string command = "( \"$PROGRAM\"; tmux set-option -g @status $? )";
  session.Type(command);
  session.SendKey("Enter");
  ASSERT_TRUE(Eventually([&] { return Shows(session, "Conversion halted"); }))
      << session.Text();
  session.SendKey("C-z");
  ASSERT_TRUE(Eventually([&] { return Shows(session, "Stopped"); }))
      << session.Text();
  session.Type("fg");
  session.SendKey("Enter");
  // The shell shows the job's command as it continues it.
  const std::vector<std::string> continued = {"$ fg", command};
  const auto ends_with = [](const std::vector<std::string>& rows,
                            const std::vector<std::string>& end) {
    return rows.size() >= end.size() &&
           std::equal(end.begin(), end.end(), rows.end() - end.size());
  };
  ASSERT_TRUE(Eventually([&] {
    return ends_with(TrimmedRows(session.Text()), continued);
  })) << session.Text();
  ASSERT_TRUE(Eventually([&] {
    const std::string modes = session.TerminalModes();
    return modes.find("-icanon") != std::string::npos &&
           modes.find("-echo ") != std::string::npos;
  })) << "the key wait's modes are back: "
      << session.TerminalModes();
  session.SendKey("x");
  ASSERT_TRUE(Eventually([&] { return session.ExitStatus().has_value(); }))
      << session.Text();
  EXPECT_EQ(session.ExitStatus(), 1);

  // The transcript, the shell's lines around it and a new prompt: the key
  // was not shown.
  std::vector<std::string> expected = {"$ " + command};
  expected.insert(expected.end(), transcript.begin(), transcript.end());
  EXPECT_TRUE(Eventually([&] {
    std::vector<std::string> rows = TrimmedRows(session.Text());
    return ends_with(rows, {"$ fg", command, "$"});
  })) << session.Text();
  std::vector<std::string> rows = TrimmedRows(session.Text());
  ASSERT_GE(rows.size(), expected.size());
  rows.resize(expected.size());
  EXPECT_EQ(rows, expected);
}
}  // namespace
}  // namespace mapper::testing
