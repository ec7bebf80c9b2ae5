#pragma once
// TestDataRoot: the private data root of one test process, so that no test reads or
// writes the user's own data folder and parallel test processes never share a file
// (two processes on one preference store wait on each other's locks).
//
//   int main(int argc, char** argv) {            // engine/Core/TestMain.cpp
//     engine::testing::TestDataRoot root;        // <temp>/hv-test-<pid>-XXXXXX
//     ...                                        // run the tests
//   }                                            // removed with everything in it
//
// The folder is made under std::filesystem::temp_directory_path() (which follows
// TMPDIR) and holds the persistent root "data" with its cache "data/temporary-cache"
// (DataRoot's roots, so Preferences::Default() and DeviceInfo land there) and the
// folders the environment variables name: HV_DATA_DIR (= "data"), XDG_DATA_HOME
// ("xdg-data"), XDG_CACHE_HOME ("xdg-cache") and XDG_PICTURES_DIR ("pictures",
// made on first use). A child process that a test starts
// without paths of its own therefore gets a private root too; a test that sets its
// own paths or variables wins.
//
// One per process, made before any test runs and before other threads start: it
// sets environment variables. Tests and tools only.

#include <filesystem>

namespace engine::testing {

class TestDataRoot {
 public:
  TestDataRoot();
  ~TestDataRoot();
  TestDataRoot(const TestDataRoot&) = delete;
  TestDataRoot& operator=(const TestDataRoot&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::testing
