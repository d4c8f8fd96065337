/*
 * Runs StagedFile against a real scratch directory and checks what is left on disk: the target's
 * bytes, mode and inode, and the number of entries, which gives away a leftover temporary file. A
 * typical test puts an old target in place, writes through a StagedFile in an inner block and
 * looks only once that block has closed, so that the destructor has run as well. The size-limit
 * test does its writing in a forked child.
 */
#include "files/staged_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "base/process.h"
#include "base/stop.h"
#include "testing/caught.h"
#include "testing/scratch_directory.h"

namespace mapper {
namespace {

namespace fs = std::filesystem;

class StagedFileTest : public ::testing::Test {
 protected:
  void Put(const std::string& bytes) const {
    directory_.Write("TARGET", bytes);
  }
  std::string Get(const std::string& name = "TARGET") const {
    return directory_.Read(name);
  }
  std::size_t Entries() const { return directory_.Snapshot().size(); }
  ino_t Inode() const {
    struct stat status {};
    // An ASSERT would not compile in a function that returns a value; where stat fails, the zeroed
    // status gives 0.
    EXPECT_EQ(stat(target_.c_str(), &status), 0);
    return status.st_ino;
  }

  testing::ScratchDirectory directory_;
  // Built from directory_, so it must stay declared after it: members are initialized in the order
  // of their declaration.
  const std::string target_ = (directory_.path() / "TARGET").string();
};

TEST_F(StagedFileTest, CommitReplacesTheTargetAndKeepsItsMode) {
  Put("old");
  fs::permissions(target_, fs::perms(0640));
  {
    StagedFile file(target_);
    file.Write("new ");
    file.Write("content");
    file.Commit();
  }
  EXPECT_EQ(Get(), "new content");
  EXPECT_EQ(fs::status(target_).permissions(), fs::perms(0640));
  EXPECT_EQ(Entries(), 1u) << "no temporary file is left";
}

TEST_F(StagedFileTest, NewFileGetsTheModeTheUmaskAllows) {
  // 0666 without the bits of 027 leaves 0640, the mode expected below.
  const mode_t mask = umask(027);
  PrepareProcess();  // takes the umask
  {
    StagedFile file(target_);
    file.Commit();
  }
  umask(mask);
  EXPECT_EQ(fs::status(target_).permissions(), fs::perms(0640));
  EXPECT_EQ(Get(), "");
}

TEST_F(StagedFileTest, WithoutCommitTheTargetKeepsItsContent) {
  Put("old");
  {
    StagedFile file(target_);
    // More than three 64 KiB buffers (196608 bytes), so the abandoned text cannot simply wait in
    // one.
    file.Write(std::string(200000, 'x'));
  }
  EXPECT_EQ(Get(), "old");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(StagedFileTest, ReplacesTheFileALinkPointsTo) {
  directory_.Write("REAL", "old");
  // The link's text is relative: it resolves against the scratch directory, not the working
  // directory.
  fs::create_symlink("REAL", target_);
  {
    StagedFile file(target_);
    file.Write("new");
    file.Commit();
  }
  EXPECT_TRUE(fs::is_symlink(target_));
  EXPECT_EQ(Get("REAL"), "new");
}

// A target of several of the file's 64 KiB buffers, whose bytes repeat
// with a period that divides no buffer size.
const std::string kLarge = [] {
  std::string bytes(200003, '\0');
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    // Byte 65536 is 'j' (65536 % 23 is 9) where byte 0 is 'a', so comparing with the wrong buffer
    // shows.
    bytes[k] = static_cast<char>('a' + k % 23);
  }
  return bytes;
}();

// kLarge holds only 'a' to 'w', so '!' makes a difference at any index; an index past the end
// throws.
std::string Changed(std::string bytes, std::size_t at) {
  bytes.at(at) = '!';
  return bytes;
}

struct LateCase {
  std::string name;
  std::string bytes;  // what is written over kLarge
  // Must not be 0, or the writing loop would never advance.
  std::size_t piece;  // written this many bytes at a time
};

// The comparison with the target goes on to its last byte: a difference far
// past the first buffer, or in the length only, replaces the target.
TEST_F(StagedFileTest, ComparesALargeTargetToItsEnd) {
  const LateCase cases[] = {
      {"same bytes", kLarge, 1000},
      {"same bytes in one piece", kLarge, kLarge.size()},
      {"last byte", Changed(kLarge, kLarge.size() - 1), 1000},
      {"last byte in one piece", Changed(kLarge, kLarge.size() - 1),
       kLarge.size()},
      {"first byte after a buffer", Changed(kLarge, 1 << 16), 4096},
      // Pieces of more than a buffer go on without it.
      {"same bytes in pieces larger than a buffer", kLarge, 70001},
      {"a byte in the third piece larger than a buffer",
       Changed(kLarge, 150000), 70001},
      {"one byte more", kLarge + "!", 1000},
      {"one byte less", kLarge.substr(0, kLarge.size() - 1), 1000},
  };
  for (const LateCase& c : cases) {
    SCOPED_TRACE(c.name);
    Put(kLarge);
    const ino_t inode = Inode();
    bool unchanged = false;
    {
      StagedFile file(target_);
      // substr shortens the last piece: 200003 bytes in pieces of 70001 go out as 70001, 70001 and
      // 60001.
      for (std::size_t at = 0; at < c.bytes.size(); at += c.piece) {
        file.Write(std::string_view(c.bytes).substr(at, c.piece));
      }
      file.Commit();
      unchanged = file.unchanged();
    }
    EXPECT_EQ(unchanged, c.bytes == kLarge);
    // Not EXPECT_EQ, which would print both long strings on a failure.
    EXPECT_TRUE(Get() == c.bytes) << Get().size() << " bytes";
    EXPECT_EQ(Inode() == inode, c.bytes == kLarge)
        << "only an unchanged target stays the same file";
    EXPECT_EQ(Entries(), 1u);
  }
}

TEST_F(StagedFileTest, CreateInAMissingDirectoryFails) {
  const auto failure = testing::Caught<FileFailure>([&] {
    StagedFile file((directory_.path() / "missing" / "FILE").string());
  });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->operation, "create");
  EXPECT_EQ(failure->error_number, ENOENT);
}

TEST_F(StagedFileTest, WriteBeyondTheFileSizeLimitLeavesTheTargetAsItWas) {
  Put("old");
  // The lowered limit lasts as long as its process, so a child takes it and the test run keeps its
  // own.
  const pid_t child = fork();
  if (child == 0) {
    // By default this signal ends the process; ignored, it lets the write fail with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      StagedFile file(target_);
      file.Write(std::string(100000, 'x'));
      file.Commit();
      _exit(0);
    } catch (const FileFailure& failure) {
      // Unwinding has destroyed the StagedFile by now; _exit itself runs no destructors. The error
      // number travels to the parent as the exit status.
      _exit(failure.error_number);
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), EFBIG);
  EXPECT_EQ(Get(), "old");
  EXPECT_EQ(Entries(), 1u) << "the temporary file is removed";
}

}  // namespace
}  // namespace mapper
