/*
 * Drives the icon loader against the real asset registry, with a small texture registered at the
 * default address. The registry's reference count is the measure throughout: a load raises it, an
 * unload lowers it, and a load that fails or is cancelled must leave it alone. The Load helper
 * runs the test loop until the task ends, because loading is asynchronous.
 */
#include "GameFramework/GFAppIconTextureLoader.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Render/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using hv::GFAppIconTextureLoader;

class GFAppIconTextureLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AssetRegistry::Instance().RegisterAsset(GFAppIconTextureLoader::IconTextureAddressDefault, icon);
  }
  // Counts the default address alone, so it stays 0 while a loader uses another one.
  static int IconCount() { return engine::AssetRegistry::Instance().ReferenceCount("System/Textures/AppIcon"); }
  static void Load(GFAppIconTextureLoader& loader, engine::CancellationToken ct = {}) {
    auto load = loader.LoadAssetsAsync(ct);
    // A fatal assertion leaves this helper but not the calling test, which goes on with its own
    // checks.
    ASSERT_TRUE(engine::testing::RunUntil([&] { return load.IsCompleted(); }, 10));
    load.Result();
  }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  std::shared_ptr<engine::Texture2D> icon = std::make_shared<engine::Texture2D>(4, 4);
};

TEST_F(GFAppIconTextureLoaderTest, LoadersShareTheOneIconAndEachUnloadGivesBackItsOwnCount) {
  GFAppIconTextureLoader first;
  GFAppIconTextureLoader second;
  EXPECT_EQ(first.IconTextureAddress(), "System/Textures/AppIcon");
  EXPECT_EQ(first.IconTexture(), nullptr);
  Load(first);
  Load(second);
  EXPECT_EQ(first.IconTexture(), icon);
  EXPECT_EQ(second.IconTexture(), icon);
  // One shared texture but two counts: the registry counts loads, not distinct textures.
  EXPECT_EQ(IconCount(), 2);

  first.UnlaodAssets();
  EXPECT_EQ(first.IconTexture(), nullptr);
  EXPECT_EQ(IconCount(), 1);
  // The first unload emptied the field, so this one returns early and the count that second still
  // holds survives: 2, 1, 1, then 0.
  first.UnlaodAssets();
  EXPECT_EQ(IconCount(), 1) << "a second unload gives back nothing";
  second.UnlaodAssets();
  EXPECT_EQ(IconCount(), 0);
}

TEST_F(GFAppIconTextureLoaderTest, LoadsFromTheAddressItWasGiven) {
  auto other = std::make_shared<engine::Texture2D>(2, 2);
  engine::AssetRegistry::Instance().RegisterAsset("Custom/Icon", other);
  GFAppIconTextureLoader loader;
  loader.SetIconTextureAddress("Custom/Icon");
  Load(loader);
  EXPECT_EQ(loader.IconTexture(), other);
  EXPECT_EQ(IconCount(), 0);
  loader.UnlaodAssets();
  EXPECT_EQ(engine::AssetRegistry::Instance().ReferenceCount("Custom/Icon"), 0);
}

TEST_F(GFAppIconTextureLoaderTest, AFailedOrCancelledLoadLeavesNoTextureAndUnloadDoesNothing) {
  GFAppIconTextureLoader never;
  never.UnlaodAssets();  // before any load
  EXPECT_EQ(never.IconTexture(), nullptr);

  GFAppIconTextureLoader missing;
  missing.SetIconTextureAddress("System/Textures/Missing");
  auto failed = missing.LoadAssetsAsync({});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return failed.IsCompleted(); }, 10));
  EXPECT_EQ(failed.Status(), engine::TaskStatus::Faulted);
  EXPECT_EQ(missing.IconTexture(), nullptr);
  missing.UnlaodAssets();

  engine::CancellationTokenSource cts;
  // Cancelled before the load starts, so the token is already set when the load receives it.
  cts.Cancel();
  GFAppIconTextureLoader cancelled;
  auto dropped = cancelled.LoadAssetsAsync(cts.Token());
  ASSERT_TRUE(engine::testing::RunUntil([&] { return dropped.IsCompleted(); }, 10));
  EXPECT_EQ(dropped.Status(), engine::TaskStatus::Canceled);
  EXPECT_EQ(cancelled.IconTexture(), nullptr);
  EXPECT_EQ(IconCount(), 0);
}

}  // namespace
