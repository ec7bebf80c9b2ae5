// The test main's private data root (engine/Core/TestMain.cpp), seen from a test.

#include "engine/App/Application.h"
#include "engine/App/DeviceInfo.h"
#include "engine/Core/Testing.h"
#include "engine/Storage/DataRoot.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Compares the paths as text and never touches the disk, so files that do not exist yet can be
// checked too. For the folder "/tmp/r", "/tmp/r/data" gives "data" and passes, while "/tmp/x"
// gives "../x" and fails. A relative path against an absolute folder gives an empty result, which
// also fails.
bool IsInside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != "..";
}

TEST(TestDataRootTest, EveryDataPathOfThisProcessLiesInOneFolderOfItsOwnUnderTheTemporaryFolder) {
  const fs::path persistent = DataRoot::PersistentPath();
  const fs::path root = persistent.parent_path();
  // equivalent() compares the directories themselves, so a symbolic link or another spelling of
  // the temporary folder does not matter.
  EXPECT_TRUE(fs::equivalent(root.parent_path(), fs::temp_directory_path())) << root;
  // A search limited to position 0 is a prefix test. The closing dash keeps process 12 from
  // matching a folder of process 123.
  EXPECT_EQ(root.filename().string().rfind("hv-test-" + std::to_string(::getpid()) + "-", 0), 0u) << root;
  EXPECT_TRUE(fs::is_directory(root));

  EXPECT_TRUE(IsInside(DataRoot::CachePath(), root)) << DataRoot::CachePath();
  EXPECT_TRUE(IsInside(Preferences::DefaultPath(), root)) << Preferences::DefaultPath();
  // Child processes read these.
  for (const char* variable : {"HV_DATA_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_PICTURES_DIR"}) {
    const char* value = std::getenv(variable);
    // Must stop the test here: the next line builds a path from this pointer.
    ASSERT_NE(value, nullptr) << variable;
    EXPECT_TRUE(IsInside(value, root)) << variable << "=" << value;
  }

  // What the app itself derives from them.
  testing::TestLoop loop;
  Application& app = Application::Instance();
  app.SetIdentifier("test.hermetic");
  EXPECT_TRUE(IsInside(app.PersistentDataPath(), root)) << app.PersistentDataPath();
  EXPECT_TRUE(IsInside(app.CachePath(), root)) << app.CachePath();
  EXPECT_TRUE(IsInside(DeviceInfo(loop.Loop()).IdFilePath(), root));
}

}  // namespace
}  // namespace engine
