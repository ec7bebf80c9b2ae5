/*
 * Checks when a download is answered from the disk cache and when it goes to the server, using a
 * recording server and a temporary data folder. Each test fetches one URL with changing versions
 * and timestamps, then looks at the returned body, the recorded requests and the cache entry.
 * SetUp points the application at the folder before Restart, because the cache service is
 * initialised there.
 */
#include "Base/Network/ContentServerTestSupport.h"
#include "Core/Records/Cache/ModelMetaData.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Services/Cache/CacheService.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

namespace fs = std::filesystem;

// A world model as the model records make it cacheable.
class TestModel : public hv::ICacheable {
 public:
  TestModel(std::string uri, int64_t version, int32_t timestamp) : uri_(std::move(uri)), version_(version), timestamp_(timestamp) {}
  std::shared_ptr<hv::MetaData> CreateMetaData() const override {
    return std::make_shared<hv::ModelMetaData>(uri_, version_, timestamp_);
  }

 private:
  std::string uri_;
  int64_t version_;
  int32_t timestamp_;
};

class CachedDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::Instance().SetPersistentDataPath(data.path());
    server.Set("/w/scene.glb", "model v1");
    Restart();
  }

  // Shutting the services down first makes Get return a fresh cache service, which knows earlier
  // downloads only from what was kept on disk.
  void Restart() {
    hv::ServiceLocator::Shutdown();
    auto init = hv::ServiceLocator::Get<hv::CacheService>()->InitializeAsync();
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return init.IsCompleted(); }));
  }
  std::optional<std::string> Fetch(int64_t version, int32_t timestamp) {
    auto item = std::make_shared<TestModel>(server.Url("/w/scene.glb"), version, timestamp);
    auto task = network.DownloadByteArrayAsync(item);
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Status(), engine::TaskStatus::Succeeded);
    // A null result is kept apart from an empty body, which becomes an empty string.
    if (!task.Result()) return std::nullopt;
    return std::string(task.Result()->begin(), task.Result()->end());
  }
  std::shared_ptr<hv::MetaData> Entry() const {
    return hv::ServiceLocator::Get<hv::CacheService>()->GetMetaDataByRemotePath(server.Url("/w/scene.glb"));
  }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::apptest::TempDir data;
  hv::testing::RecordingContentServer server;
  hv::NetworkServiceDownloads network{hv::DeferredAppService<hv::CacheService>{}};
};

TEST_F(CachedDownloadTest, AHitIsServedFromDiskAfterARestartAndAVersionChangeFetchesAgain) {
  EXPECT_EQ(Fetch(1, 100), "model v1");
  ASSERT_EQ(server.Targets().size(), 1u);
  // The request carries a 14-digit query that the cache entry does not: Entry() looks it up by the
  // plain URL.
  EXPECT_TRUE(std::regex_match(server.Targets()[0], std::regex(R"(/w/scene\.glb\?hoge=\d{14})")));
  ASSERT_TRUE(Entry());
  EXPECT_TRUE(fs::exists(Entry()->LocalPath));

  Restart();
  // The server's text changes while the version stays 1, so getting model v1 back shows that the
  // disk copy was used. The entry still takes the new timestamp, 200, without a request.
  server.Set("/w/scene.glb", "model v2");
  server.ClearTargets();
  EXPECT_EQ(Fetch(1, 200), "model v1");
  EXPECT_TRUE(server.Targets().empty());
  EXPECT_EQ(Entry()->Timestamp, 200);

  // Version 2 differs from the stored 1, so one request goes out and the entry is replaced, not
  // added to.
  EXPECT_EQ(Fetch(2, 300), "model v2");
  EXPECT_EQ(server.Targets().size(), 1u);
  EXPECT_EQ(Entry()->Version, 2);
  EXPECT_EQ(hv::ServiceLocator::Get<hv::CacheService>()->GetCacheDataList().MetaDataList.size(), 1u);
}

TEST_F(CachedDownloadTest, MissingFilesFailedTransfersAndEmptyBodiesAreNotServedFromTheCache) {
  EXPECT_EQ(Fetch(1, 1), "model v1");
  fs::remove(Entry()->LocalPath);
  EXPECT_EQ(Fetch(1, 2), "model v1");  // listed but gone: fetched again
  EXPECT_EQ(server.Targets().size(), 2u);

  // The entry for version 1 is still listed at this point; the failed fetch of version 2 drops it
  // instead of falling back to it.
  server.Remove("/w/scene.glb");
  EXPECT_EQ(Fetch(2, 3), std::nullopt);  // a new version that cannot be fetched: no longer cached
  EXPECT_EQ(Entry(), nullptr);
  EXPECT_EQ(Fetch(2, 4), std::nullopt);

  server.Set("/w/scene.glb", "");
  // The empty body reaches the caller but leaves no entry.
  EXPECT_EQ(Fetch(3, 5), "");
  EXPECT_EQ(Entry(), nullptr);
}

}  // namespace
