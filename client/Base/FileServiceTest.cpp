/*
 * Runs the file service against real temporary directories, installed as the application's
 * persistent and cache paths before each test. Writes end on a worker thread, so the Write helper
 * runs the loop until the task completes and returns it for its status to be checked. Results are
 * then read back from disk without the service, and a second temporary directory plays the part of
 * everything outside the app's data.
 */
#include "Base/FileService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using hv::FileService;

engine::Bytes BytesOf(std::string_view text) { return engine::Bytes(text.begin(), text.end()); }

// A missing file reads as an empty string, so a match with non-empty text also proves that the
// file exists.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FileServiceTest : public ::testing::Test {
 protected:
  // The service looks up both roots on each call, so they must be set before a test makes its
  // first one.
  void SetUp() override {
    engine::Application::Instance().SetPersistentDataPath(data.path() / "persistent");
    engine::Application::Instance().SetCachePath(data.path() / "cache");
    fs::create_directories(persistent());
    fs::create_directories(cache());
  }

  fs::path persistent() const { return data.path() / "persistent"; }
  fs::path cache() const { return data.path() / "cache"; }

  // Runs the write to its end: the file is written on a worker thread.
  engine::Task<void> Write(const fs::path& path, std::string_view text, engine::CancellationToken token = {}) {
    auto task = files.WriteBinaryAsync(path.string(), BytesOf(text), token);
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    return task;
  }

  // Members are destroyed in reverse order: the service goes first, then the directories, and the
  // loop last.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::apptest::TempDir data;
  engine::apptest::TempDir outside;
  FileService files;
};

TEST_F(FileServiceTest, WriteCreatesTheFolderOnAWorkerAndAWriteAgainReplacesTheFile) {
  // Neither "cache" nor "models" exists below the persistent root yet, so the write has to create
  // both levels.
  const fs::path target = persistent() / "cache/models/a.glb";
  auto first = Write(target, "first version");
  ASSERT_EQ(first.Status(), engine::TaskStatus::Succeeded) << engine::DescribeException(first.Exception());
  EXPECT_EQ(ReadText(target), "first version");

  // The second text is shorter on purpose: had the old content not been fully replaced, its tail
  // would still follow "v2".
  auto second = Write(target, "v2");
  ASSERT_EQ(second.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(ReadText(target), "v2");

  auto inCache = Write(cache() / "shots/1.png", "png");
  ASSERT_EQ(inCache.Status(), engine::TaskStatus::Succeeded);
  EXPECT_EQ(ReadText(cache() / "shots/1.png"), "png");
}

TEST_F(FileServiceTest, ATokenCancelledBeforeTheCallCreatesAndWritesNothing) {
  engine::CancellationTokenSource cts;
  cts.Cancel();
  // The token is checked before the path or the folder is touched, so the task is already
  // cancelled when the call returns and the loop need not run.
  auto task = files.WriteBinaryAsync((persistent() / "new/file.bin").string(), BytesOf("x"), cts.Token());
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_FALSE(fs::exists(persistent() / "new"));
}

TEST_F(FileServiceTest, WritesAndDeletesRefusePathsOutsideTheAppsData) {
  fs::create_directories(persistent() / "inside");
  // A path through this link looks fine by its text alone, since it starts with the persistent
  // root; it is refused only when the data root resolves it.
  fs::create_symlink(outside.path(), persistent() / "inside/link");
  std::ofstream(outside.path() / "keep.bin") << "keep";

  // Paths are normalised and then compared part by part. "persistent/../escaped/x.bin" becomes
  // "escaped/x.bin" beside the root, and "persistent-sibling" differs from "persistent" as a whole
  // part although it begins with the same letters.
  const std::string cases[] = {
      (outside.path() / "x.bin").string(),               // another absolute folder
      (persistent() / "../escaped/x.bin").string(),      // climbs out
      (persistent() / "inside/link/x.bin").string(),     // through a symlink out
      "relative/x.bin",                                  // wherever the process runs
      "nofolder",                                        // no folder at all
      (persistent().string() + "-sibling/x.bin"),        // a name that merely starts alike
  };
  for (const std::string& path : cases) {
    auto task = Write(path, "bad");
    // The write is a coroutine, so a refusal is stored in the task instead of being thrown at the
    // call.
    EXPECT_TRUE(task.IsFaulted()) << path;
  }
  EXPECT_FALSE(fs::exists(outside.path() / "x.bin"));
  EXPECT_FALSE(fs::exists(data.path() / "escaped"));
  EXPECT_FALSE(fs::exists(fs::path(persistent().string() + "-sibling")));

  // The deletes are plain functions and throw straight to the caller.
  EXPECT_THROW(files.DeleteFile((outside.path() / "keep.bin").string()), engine::ArgumentException);
  EXPECT_THROW(files.DeleteFile((persistent() / "inside/link/keep.bin").string()), engine::ArgumentException);
  EXPECT_THROW(files.DeleteDirectory(outside.path().string()), engine::ArgumentException);
  // The root leaves an empty relative part, which counts as not inside.
  EXPECT_THROW(files.DeleteDirectory(persistent().string()), engine::ArgumentException) << "the root itself";
  EXPECT_EQ(ReadText(outside.path() / "keep.bin"), "keep");
}

TEST_F(FileServiceTest, DeletesRemoveWhatIsThereAndIgnoreWhatIsNot) {
  fs::create_directories(persistent() / "dir/sub");
  std::ofstream(persistent() / "dir/sub/a.bin") << "a";
  std::ofstream(persistent() / "file.bin") << "f";

  EXPECT_NO_THROW(files.DeleteFile((persistent() / "missing.bin").string()));
  EXPECT_NO_THROW(files.DeleteDirectory((persistent() / "missing").string()));
  files.DeleteFile((persistent() / "dir").string());
  EXPECT_TRUE(fs::exists(persistent() / "dir/sub/a.bin")) << "DeleteFile leaves folders alone";

  files.DeleteFile((persistent() / "file.bin").string());
  EXPECT_FALSE(fs::exists(persistent() / "file.bin"));
  // The folder still holds "sub/a.bin" here, so this also covers removing a tree that is not
  // empty.
  files.DeleteDirectory((persistent() / "dir").string());
  EXPECT_FALSE(fs::exists(persistent() / "dir"));
}

}  // namespace
