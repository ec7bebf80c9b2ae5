// The asset registry loading a catalog and its assets from the development server.
#include "devserver/testing/DevServerFixture.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Testing.h"

#include <nlohmann/json.hpp>

namespace {

// Joins the server fixture with an engine test loop, so client tasks can run against the server
// within one test.
class RemoteCatalogTest : public hv::devserver::testing::DevServerFixture {
 protected:
  engine::testing::TestLoop loop;
  // `path` must begin with a slash, since it is appended directly to the port number.
  std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(Port()) + path; }
  // Waits until the task completes and then returns its result. A wait that fails is recorded by
  // EXPECT_TRUE without leaving the function, and a failed task throws from Result().
  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    return task.Result();
  }
};

}  // namespace

TEST_F(RemoteCatalogTest, LoadsACatalogAndItsAssetsFromTheServer) {
  // The asset's address differs from its file name: "avatar/settings" is the key to load by, while
  // "settings.json" is found beside the catalog.
  WriteContent("avatar/catalog.json",
               R"({"version":1,"id":"avatar","assets":[{"address":"avatar/settings","type":"json","file":"settings.json"}]})");
  WriteContent("avatar/settings.json", R"({"scale":2})");
  auto& registry = engine::AssetRegistry::Instance();
  EXPECT_EQ(Await(registry.LoadCatalogAsync(Url("/content/avatar/catalog.json"))), "avatar");
  EXPECT_TRUE(registry.HasKey("avatar/settings"));
  EXPECT_FALSE(registry.HasKey("avatar/missing"));
  auto settings = Await(registry.LoadAsync<nlohmann::json>("avatar/settings"));
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->at("scale"), 2);
}

TEST_F(RemoteCatalogTest, UnreachableOrMissingCatalogFailsWithItsAddress) {
  auto& registry = engine::AssetRegistry::Instance();
  const std::string missing = Url("/content/none/catalog.json");
  // Waiting is kept apart from Result() so that the try block covers nothing but the rethrown
  // failure.
  auto task = registry.LoadCatalogAsync(missing);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
  try {
    task.Result();
    FAIL() << "a missing catalog loaded";
  } catch (const engine::IOException& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("404"), std::string::npos) << e.what();
  }
  // Nothing listens on port 1 of loopback.
  auto refused = registry.LoadCatalogAsync("http://127.0.0.1:1/catalog.json");
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return refused.IsCompleted(); }));
  // Without any HTTP reply the failure must still arrive as the same exception type as the 404
  // above.
  EXPECT_THROW(refused.Result(), engine::IOException);
}
