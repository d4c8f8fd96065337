// The sweep fails only the calls the trace shows on the program's own files;
// if this filter missed them, the sweep would pass having failed nothing.
#include "tests/sweep/syscall_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace mapper::testing {
namespace {

// Must match the paths in the lines below and have no trailing slash, as TouchesOwnFiles compares
// text.
const std::string kDirectory = "/tmp/scratch";

// A single trace line, and whether TouchesOwnFiles must claim it when run in kDirectory.
struct LineCase {
  std::string line;
  bool own;
};

// GoogleTest finds this by argument lookup and shows the line in a failure; otherwise it would
// print the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.line; }

class OwnFiles : public ::testing::TestWithParam<LineCase> {};

// The size is asserted first, because front() on an empty vector is undefined.
TEST_P(OwnFiles, AreThoseNamedOrOpenedInTheDirectoryAndTheReport) {
  const std::vector<TracedCall> calls = ParseTrace(GetParam().line + "\n");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(TouchesOwnFiles(calls.front(), kDirectory), GetParam().own);
}

// The pairs differ in one respect each: the same relative open counts or not by its descriptor's
// directory, and an empty name by the descriptor's own path. Descriptor 1 counts for write but not
// for close, since only writes are accepted by number. What follows the equals sign plays no part.
INSTANTIATE_TEST_SUITE_P(
    Lines, OwnFiles,
    ::testing::Values(
        LineCase{
            R"(openat(AT_FDCWD</tmp/scratch>, "MISS037.DAT", O_RDONLY|O_CLOEXEC) = 3</tmp/scratch/MISS037.DAT>)",
            true},
        LineCase{
            R"(openat(AT_FDCWD</tmp/scratch>, "/lib/x86_64-linux-gnu/libc.so.6", O_RDONLY|O_CLOEXEC) = 3</usr/lib/x86_64-linux-gnu/libc.so.6>)",
            false},
        LineCase{
            R"(openat(AT_FDCWD</tmp/scratch>, "/tmp/scratch/37.TER", O_RDONLY) = 3)",
            true},
        // A directory beside the scratch directory whose name begins alike.
        LineCase{
            R"(openat(AT_FDCWD</tmp/scratch>, "/tmp/scratch2/37.TER", O_RDONLY) = 3)",
            false},
        LineCase{
            R"(openat(4</usr/share/locale>, "C/LC_MESSAGES", O_RDONLY) = 3)",
            false},
        LineCase{
            R"(openat(4</tmp/scratch>, ".37.TER.a1b2c3", O_RDWR|O_CREAT|O_EXCL, 0600) = 5)",
            true},
        LineCase{
            R"(read(3</usr/share/zoneinfo/Etc/UTC>, "TZif2\0\0"..., 4096) = 114)",
            false},
        LineCase{
            R"(pread64(3</tmp/scratch/MISS037.DAT>, "\4\0\3\0", 4, 614) = 4)",
            true},
        LineCase{
            R"(newfstatat(3</etc/ld.so.cache>, "", {st_mode=S_IFREG|0644, st_size=41491, ...}, AT_EMPTY_PATH) = 0)",
            false},
        LineCase{
            R"(newfstatat(3</tmp/scratch/MISS037.DAT>, "", {st_mode=S_IFREG|0644, st_size=722, ...}, AT_EMPTY_PATH) = 0)",
            true},
        LineCase{R"(rename(".37.TER.7p1waF", "37.TER") = 0)", true},
        LineCase{R"(fsync(3</tmp/scratch>) = 0)", true},
        LineCase{R"(write(1<pipe:[4242]>, "  Corvanthule"..., 1271) = 1271)",
                 true},
        LineCase{R"(write(2</dev/pts/0>, "==1==ERROR", 10) = 10)", true},
        LineCase{R"(close(3</tmp/scratch/.TRANSLAT.TBL.x (deleted)>) = 0)",
                 true},
        LineCase{R"(close(1<pipe:[4242]>) = 0)", false}));

// The two openat calls get 1 and 2 although a close stands between them, and close has its own
// count. The line about SIGKILL has no parenthesis and gives no call, which leaves four.
TEST(ParseTrace, CountsEachCallByItsNameAsStraceDoes) {
  const std::vector<TracedCall> calls = ParseTrace(
      "openat(AT_FDCWD</a>, \"x\", O_RDONLY) = 3</a/x>\n"
      "close(3</a/x>) = 0\n"
      "openat(AT_FDCWD</a>, \"y\", O_RDONLY) = -1 EIO (Input/output error) "
      "(INJECTED)\n"
      "rename(\".y.abc\", \"y\" <unfinished ...>\n"
      "+++ killed by SIGKILL +++\n");
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].name, "openat");
  EXPECT_EQ(calls[2].ordinal, 2);
  // The error text's own parentheses come before the mark and must not hide it.
  EXPECT_TRUE(calls[2].injected);
  EXPECT_FALSE(calls[0].injected);
  EXPECT_EQ(calls[1].ordinal, 1);
  // Arguments keep their quotes, and the unfinished mark is cut from the last one.
  EXPECT_EQ(calls[3].arguments,
            (std::vector<std::string>{"\".y.abc\"", "\"y\""}));
}

// The expected names are absolute and in the order of the renames in the trace.
struct FlushCase {
  std::string name;
  std::string trace;
  std::vector<std::string> unflushed;
};

// Shows the short name, since the trace runs over several lines.
void PrintTo(const FlushCase& c, std::ostream* os) { *os << c.name; }

class Flushes : public ::testing::TestWithParam<FlushCase> {};

// With "/a" as the working directory, ".x.1" becomes "/a/.x.1", the path the write's descriptor
// shows; only so can the rename be tied to the write.
TEST_P(Flushes, FollowEachDescriptorToTheNameItIsRenamedTo) {
  EXPECT_EQ(RenamedUnflushed(ParseTrace(GetParam().trace), "/a"),
            GetParam().unflushed);
}

// In "another file flushed" the fdatasync names .y.1 only, so x is reported and y is not. In the
// linked case the empty name stands for descriptor 3's path, "/a/#12 (deleted)", which is the very
// key the pwrite64 left.
INSTANTIATE_TEST_SUITE_P(
    Traces, Flushes,
    ::testing::Values(
        FlushCase{"flushed",
                  R"(write(3</a/.x.1>, "a", 1) = 1
fsync(3</a/.x.1>) = 0
close(3</a/.x.1>) = 0
rename(".x.1", "x") = 0
)",
                  {}},
        FlushCase{"not flushed",
                  R"(write(3</a/.x.1>, "a", 1) = 1
close(3</a/.x.1>) = 0
rename(".x.1", "x") = 0
)",
                  {"/a/x"}},
        FlushCase{"another file flushed",
                  R"(write(3</a/.x.1>, "a", 1) = 1
write(4</a/.y.1>, "a", 1) = 1
fdatasync(4</a/.y.1>) = 0
rename(".x.1", "x") = 0
rename(".y.1", "y") = 0
)",
                  {"/a/x"}},
        FlushCase{"a file without a name, linked",
                  R"(pwrite64(3</a/#12 (deleted)>, "a", 1, 0) = 1
linkat(3</a/#12 (deleted)>, "", AT_FDCWD</a>, "x", AT_EMPTY_PATH) = 0
)",
                  {"/a/x"}},
        // An old version kept aside and put back was not written in the run.
        FlushCase{"never written",
                  R"(link("x", ".x.old1") = 0
rename(".x.old1", "x") = 0
)",
                  {}}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores here, so "not flushed" becomes
      // "not_flushed". Names must still differ after that, as duplicates are refused.
      std::string name = info.param.name;
      std::replace_if(
          name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
          '_');
      return name;
    });

TEST(TracedCalls, TellCreationsRemovalsAndTheReport) {
  // Each line given must parse as a call, or front() would read from an empty vector.
  const auto call = [](const std::string& line) {
    return ParseTrace(line + "\n").front();
  };
  EXPECT_TRUE(CreatesFile(call(
      R"(openat(AT_FDCWD</a>, ".x.1", O_RDWR|O_CREAT|O_EXCL, 0600) = 3)")));
  // A link counts by the call's name alone, with no flag needed.
  EXPECT_TRUE(CreatesFile(
      call(R"(linkat(AT_FDCWD</a>, "x", AT_FDCWD</a>, "x.old", 0) = 0)")));
  // O_RDWR allows writing but creates nothing, so this open does not count.
  EXPECT_FALSE(CreatesFile(call(R"(openat(AT_FDCWD</a>, "x", O_RDWR) = 3)")));
  EXPECT_EQ(RemovedName(call(R"(unlinkat(AT_FDCWD</a>, "/a/.x.1", 0) = 0)")),
            ".x.1");
  // A rename also takes away a name, but only the unlink calls are answered with one.
  EXPECT_EQ(RemovedName(call(R"(rename(".x.1", "x") = 0)")), "");
  // The descriptor's number decides: 1 is the report even when it leads to a pipe, and 3 is not.
  EXPECT_TRUE(WritesReport(call(R"(write(1<pipe:[1]>, "a", 1) = 1)")));
  EXPECT_FALSE(WritesReport(call(R"(write(3</a/x>, "a", 1) = 1)")));
}

}  // namespace
}  // namespace mapper::testing
