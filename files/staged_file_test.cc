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

  testing::ScratchDirectory directory_;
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
    file.Write(std::string(200000, 'x'));
  }
  EXPECT_EQ(Get(), "old");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(StagedFileTest, ReplacesTheFileALinkPointsTo) {
  directory_.Write("REAL", "old");
  fs::create_symlink("REAL", target_);
  {
    StagedFile file(target_);
    file.Write("new");
    file.Commit();
  }
  EXPECT_TRUE(fs::is_symlink(target_));
  EXPECT_EQ(Get("REAL"), "new");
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
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      StagedFile file(target_);
      file.Write(std::string(100000, 'x'));
      file.Commit();
      _exit(0);
    } catch (const FileFailure& failure) {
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
