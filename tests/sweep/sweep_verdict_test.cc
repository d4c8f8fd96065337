// The rules each run of the sweep is judged by.
#include "tests/sweep/sweep_verdict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace mapper::testing {
namespace {

// A tileset file of the palette that the run changes, though it is none of
// the fixed targets.
const Files kBefore = {{"MISS037.DAT", "mission"},
                       {"37.TER", "old map"},
                       {"TRANSLAT.terrain.tsj", "old tiles"}};
const Files kClean = {{"MISS037.DAT", "mission"},
                      {"37.TER", "new map"},
                      {"37.OBJ", "new objects"},
                      {"TRANSLAT.terrain.tsj", "new tiles"},
                      {kTable, " 064       10 @   12/15/2026   3:06:21\r\n"}};
const Expectation kExport{kBefore, kClean, true};

TracedCall Call(const std::string& line) {
  return ParseTrace(line + "\n").front();
}

const TracedCall kRename = Call(R"(rename(".37.OBJ.x1", "37.OBJ") = 0)");
const TracedCall kReport = Call(R"(write(1<pipe:[1]>, "a", 1) = 1)");
const TracedCall kRemoval = Call(R"(unlink(".37.OBJ.x1") = 0)");

TracedCall Injected(TracedCall call) {
  call.injected = true;
  return call;
}

FaultyRun RunThat(int status, const std::string& screen, const Files& after,
                  const TracedCall& hit = Injected(kRename),
                  const std::string& errors = "") {
  return FaultyRun{ProgramRun{screen, status, errors}, after, hit};
}

const std::string kStop = "*** ERROR: Cannot replace 37.OBJ: I/O error.\n";

Files With(Files files, const std::string& name, const std::string& bytes) {
  files[name] = bytes;
  return files;
}

// Renaming the file back gives the old set.
const std::string kKeptRow =
    "37.TER could not be put back: its old version is kept as "
    ".37.TER.old1.\n";

// A new 37.TER whose old version stays aside.
const Files kKeptAside =
    With(With(kBefore, "37.TER", "new map"), ".37.TER.old1", "old map");

struct VerdictCase {
  std::string name;
  TracedCall call;
  int error;
  FaultyRun run;
  std::string violation;  // a part of one expected; empty for none
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class Verdicts : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, FollowTheThreeOutcomes) {
  const VerdictCase& c = GetParam();
  const Verdict verdict = JudgeFailedCall(kExport, c.call, c.error, c.run);
  if (c.violation.empty()) {
    EXPECT_EQ(verdict.violations, std::vector<std::string>{});
    return;
  }
  EXPECT_TRUE(std::any_of(verdict.violations.begin(), verdict.violations.end(),
                          [&](const std::string& violation) {
                            return violation.find(c.violation) !=
                                   std::string::npos;
                          }))
      << ::testing::PrintToString(verdict.violations);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Verdicts,
    ::testing::Values(
        VerdictCase{"stop", kRename, EIO, RunThat(EIO, kStop, kBefore), ""},
        VerdictCase{"own stop", kRename, EIO,
                    RunThat(1,
                            "*** ERROR: File 37.TER was not found in current "
                            "directory.\n",
                            kBefore),
                    ""},
        VerdictCase{"stop with another status", kRename, EIO,
                    RunThat(28, kStop, kBefore), "status 28"},
        VerdictCase{"two error rows", kRename, EIO,
                    RunThat(EIO, kStop + kStop, kBefore), "2 error rows"},
        VerdictCase{"complete", kRename, EIO, RunThat(0, "", kClean), ""},
        VerdictCase{"complete at another second", kRename, EIO,
                    RunThat(0, "",
                            With(kClean, kTable,
                                 " 064       10 @   1/2/2027  13:59:59\r\n")),
                    ""},
        VerdictCase{"success with old files", kRename, EIO,
                    RunThat(0, "", kBefore), "status 0 but"},
        VerdictCase{"a changed character is damage", kRename, EIO,
                    RunThat(0, "",
                            With(kClean, kTable,
                                 " 065       10 A   12/15/2026   3:06:21\r\n")),
                    "damaged"},
        VerdictCase{"mixed set", kRename, EIO,
                    RunThat(EIO, kStop, With(kBefore, "37.TER", "new map")),
                    "a mixed set"},
        VerdictCase{"mixed set of a file the run changes", kRename, EIO,
                    RunThat(EIO, kStop,
                            With(kBefore, "TRANSLAT.terrain.tsj", "new tiles")),
                    "a mixed set"},
        VerdictCase{"interruption retried", kRename, EINTR,
                    RunThat(0, "", kClean), ""},
        VerdictCase{"interruption not retried", kRename, EINTR,
                    RunThat(EINTR, kStop, kBefore), "EINTR not retried"},
        VerdictCase{"report failed", kReport, EIO,
                    RunThat(EIO, "", kClean, Injected(kReport),
                            "mapexport: cannot write the report\n"),
                    ""},
        VerdictCase{"report failed unsaid", kReport, EIO,
                    RunThat(0, "", kClean, Injected(kReport)),
                    "standard error"},
        VerdictCase{"temporary file left", kRename, EIO,
                    RunThat(EIO, kStop, With(kBefore, ".37.OBJ.x1", "part")),
                    "left .37.OBJ.x1 behind"},
        VerdictCase{
            "failed removal said", kRemoval, EIO,
            RunThat(EIO, "*** ERROR: Cannot remove .37.OBJ.x1: I/O error.\n",
                    With(kBefore, ".37.OBJ.x1", "part"), Injected(kRemoval)),
            ""},
        VerdictCase{"put-back failed, kept file named", kRename, EIO,
                    RunThat(EIO, kStop + kKeptRow, kKeptAside), ""},
        VerdictCase{"put-back failed, kept file unnamed", kRename, EIO,
                    RunThat(EIO, kStop, kKeptAside),
                    "left .37.TER.old1 behind"},
        VerdictCase{"put-back failed, kept file not the old one", kRename, EIO,
                    RunThat(EIO, kStop + kKeptRow,
                            With(With(kBefore, "37.TER", "new map"),
                                 ".37.TER.old1", "new map")),
                    "replaced although the run stopped"},
        VerdictCase{
            "put-back failed, new file named", kRename, EIO,
            RunThat(EIO,
                    kStop + "37.OBJ could not be removed: there was none "
                            "before this run.\n",
                    With(kBefore, "37.OBJ", "new objects")),
            ""},
        VerdictCase{"fault missed", kRename, EIO,
                    RunThat(0, "", kClean, kRename), "did not hit"}));

TEST(FlushVerdicts, WantTheFlushAfterTheLastWrite) {
  const std::vector<TracedCall> written_after = ParseTrace(
      "write(3</a/.37.TER.x>, \"a\", 1) = 1\n"
      "fsync(3</a/.37.TER.x>) = 0\n"
      "pwrite64(3</a/.37.TER.x>, \"b\", 1, 1) = 1\n"
      "rename(\".37.TER.x\", \"37.TER\") = 0\n");
  EXPECT_EQ(JudgeFlushes(written_after, "/a"),
            std::vector<std::string>{
                "37.TER renamed into place without a flush after its last "
                "write"});
}

TEST(KillVerdicts, AllowAMixedSetAndLeftoversButNoDamage) {
  const FaultyRun mixed =
      RunThat(128 + 9, "", With(kBefore, "37.TER", "new map"));
  EXPECT_TRUE(JudgeKill(kExport, mixed).violations.empty());
  const FaultyRun left = RunThat(128 + 9, "", With(kBefore, ".37.TER.x2", "p"));
  EXPECT_EQ(JudgeKill(kExport, left).leftovers,
            std::vector<std::string>{".37.TER.x2"});
  const FaultyRun damaged =
      RunThat(128 + 9, "", With(kBefore, "37.TER", "half"));
  EXPECT_EQ(JudgeKill(kExport, damaged).violations.size(), 1u);
  EXPECT_EQ(JudgeKill(kExport, RunThat(0, "", kClean)).violations.size(), 1u)
      << "a run that was not killed";
}

}  // namespace
}  // namespace mapper::testing
