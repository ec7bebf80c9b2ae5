/*
 * Checks the start-up addressing of sprite atlases through the real service bindings, resolved
 * from a locator scoped to each test. Some tests use the default loader with atlases placed in the
 * asset registry, to follow a key all the way to the loaded atlas. Others install FakeLoader,
 * which records overrides and holds loads open until the test completes or fails them. In either
 * case a loader has to be installed before the registry's Initialize can succeed.
 */
#include "GameFramework/GFAddressRegistryService.h"

#include "AV/AVServiceBindings.h"
#include "Base/ServiceLocatorTestScope.h"
#include "GameFramework/GameFrameworkServiceBindings.h"
#include "Localize/LocalizeServiceBindings.h"
#include "View/ViewServiceBindings.h"

#include "GameFramework/AppUpdate/AppUpdateService.h"

#include "GameFramework/GFSpriteAtlasService.h"
#include "GameFramework/Review/ReviewService.h"
#include "View/UI/SpriteAtlasService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::SpriteAtlas;
using hv::GFAddressRegistryService;
using hv::GFSpriteAtlasService;
using hv::ServiceLocator;
using hv::SpriteAtlasService;
using AtlasPtr = std::shared_ptr<SpriteAtlas>;

// Atlas loads that finish when the test says so.
class FakeLoader final : public hv::ISpriteAtlasLoader {
 public:
  const std::map<std::string, std::string>& OverridenAddresses() const override { return addresses; }
  const std::map<std::string, hv::AssetReferenceAtlas>& OverridenReferences() const override { return references; }
  void OverrideWithAddress(const std::string& target, const std::string& address) override { addresses[target] = address; }
  void OverrideWithReference(const std::string& target, const hv::AssetReferenceAtlas& reference) override {
    references[target] = reference;
  }
  engine::Task<AtlasPtr> CreateSpriteAtalasTask(std::string address) override {
    // The list keeps every request in order, while pending keeps one source per address. A second
    // request for the same address replaces the first source, so Complete and Fail reach only the
    // latest.
    created.push_back(address);
    auto source = std::make_shared<engine::TaskCompletionSource<AtlasPtr>>();
    pending[address] = source;
    return source->GetTask();
  }
  void ReleaseSpriteAtlas(const AtlasPtr&) override {}

  // The atlas is tagged with its address. Completing an address that was never requested throws
  // from at(), so a load that did not start cannot pass unnoticed.
  void Complete(const std::string& address) { pending.at(address)->TrySetResult(std::make_shared<SpriteAtlas>(address)); }
  void Fail(const std::string& address) {
    // The exception is stored in the task and comes out when its result is read.
    pending.at(address)->TrySetException(std::make_exception_ptr(engine::NotFoundException("no atlas " + address)));
  }

  std::map<std::string, std::string> addresses;
  std::map<std::string, hv::AssetReferenceAtlas> references;
  std::map<std::string, std::shared_ptr<engine::TaskCompletionSource<AtlasPtr>>> pending;
  std::vector<std::string> created;
};

class GFAddressRegistryServiceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Ends loads that a test left open while the loop and the services still exist. Sources
    // already completed or failed keep their outcome.
    for (auto& [address, source] : fake->pending) source->TrySetCanceled();
  }
  static SpriteAtlasService& Atlases() { return *ServiceLocator::Get<SpriteAtlasService>(); }
  static GFSpriteAtlasService& FrameworkAtlases() { return *ServiceLocator::Get<GFSpriteAtlasService>(); }
  static GFAddressRegistryService& Registry() { return *ServiceLocator::Get<GFAddressRegistryService>(); }
  template <class T>
  static void Await(engine::Task<T>& task) {
    // A fatal assertion returns from this function only, so the calling test carries on after a
    // timeout.
    ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }, 10));
    // Reading the result rethrows a failure stored in the task, so a failed step is not passed
    // over in silence.
    task.Result();
  }
  void InitializeWith(std::shared_ptr<hv::ISpriteAtlasLoader> loader) {
    auto init = Atlases().InitializeAsync(std::move(loader));
    Await(init);
  }
  // Atlases in these tests carry their address as tag, so the tag tells which address the key
  // really led to.
  static std::string LoadedTag(const std::string& key) {
    auto load = Atlases().LoadAsync(key);
    EXPECT_TRUE(engine::testing::RunUntil([&] { return load.IsCompleted(); }, 10));
    return load.Result()->tag();
  }

  // Declared first and therefore destroyed last: members go in reverse order, so the loop outlives
  // the services.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_{hv::BindAVServices, hv::BindViewServices, hv::BindLocalizeServices,
                                                   hv::BindGameFrameworkServices};
  std::shared_ptr<FakeLoader> fake = std::make_shared<FakeLoader>();
};

TEST_F(GFAddressRegistryServiceTest, StartUpPointsFrameworkAtlasKeysAtTheirPackagesAndOtherKeysAtThemselves) {
  auto& assets = engine::AssetRegistry::Instance();
  // "Dialog" is registered under its plain key as well, so a load that ignored the override would
  // still succeed but return the wrong tag.
  for (const char* address : {GFAddressRegistryService::DialogAtlasAddress, GFAddressRegistryService::LocaleAtlasAddress,
                              GFAddressRegistryService::GameListAtlasAddress, "Shop", "Dialog"}) {
    assets.RegisterAsset(address, std::make_shared<SpriteAtlas>(address));
  }
  // This installs the loader that holds the overrides, so it has to finish before the registry's
  // Initialize.
  auto init = FrameworkAtlases().InitializeAsync();
  Await(init);
  // A different format is set beforehand, so that finding "{0}" afterwards proves Initialize wrote
  // it.
  Atlases().AddressFormat = "UI/{0}";
  Registry().Initialize();

  EXPECT_TRUE(Registry().IsInitialized());
  EXPECT_EQ(Atlases().AddressFormat, "{0}");
  // The update dialog shows the app icon.
  auto* update = dynamic_cast<hv::AppUpdateService*>(hv::ServiceLocator::Get<hv::GFIAppUpdateService>());
  ASSERT_NE(update, nullptr);
  EXPECT_EQ(update->AssetsLoader->IconTextureAddress(), Registry().AppIconTextureAddress());
  EXPECT_EQ(LoadedTag("Dialog"), GFAddressRegistryService::DialogAtlasAddress);
  EXPECT_EQ(LoadedTag("Locale"), GFAddressRegistryService::LocaleAtlasAddress);
  EXPECT_EQ(LoadedTag("GameList"), GFAddressRegistryService::GameListAtlasAddress);
  EXPECT_EQ(LoadedTag("Shop"), "Shop");
  EXPECT_EQ(ServiceLocator::Get<hv::ReviewService>()->AppIconTextureAddress, "System/Textures/AppIcon");
  EXPECT_EQ(Registry().DialogAtlasAddressDefault(), "Dialog");
  EXPECT_EQ(Registry().GameListAtlasAddressDefault(), "GameList");
}

TEST_F(GFAddressRegistryServiceTest, ASecondInitializeChangesNothing) {
  InitializeWith(fake);
  Registry().Initialize();
  // Everything the first call set is now altered. A second pass would restore the format, the
  // erased Dialog override and the icon address, so each change that survives shows that the pass
  // was skipped.
  Atlases().AddressFormat = "UI/{0}";
  fake->addresses.erase("Dialog");
  ServiceLocator::Get<hv::ReviewService>()->AppIconTextureAddress = "Elsewhere/Icon";

  Registry().Initialize();
  EXPECT_EQ(Atlases().AddressFormat, "UI/{0}");
  EXPECT_EQ(fake->addresses.count("Dialog"), 0u);
  EXPECT_EQ(ServiceLocator::Get<hv::ReviewService>()->AppIconTextureAddress, "Elsewhere/Icon");
}

TEST_F(GFAddressRegistryServiceTest, InitializeBeforeTheAtlasLoaderIsInstalledFailsAndCanRunAgainAfter) {
  EXPECT_THROW(Registry().Initialize(), engine::InvalidOperationException);
  EXPECT_FALSE(Registry().IsInitialized());

  InitializeWith(fake);
  Registry().Initialize();
  EXPECT_TRUE(Registry().IsInitialized());
  // One override each for Dialog, Locale and GameList; the failed first call did not block the
  // later one.
  EXPECT_EQ(fake->addresses.size(), 3u);
}

TEST_F(GFAddressRegistryServiceTest, FrameworkInitialisationLeavesAnInitialisedAtlasServiceAlone) {
  InitializeWith(fake);
  // The override is stored in the loader, so if initialisation replaced the loader this custom
  // address would be lost with it.
  Atlases().OverrideWithAddress("Dialog", "Custom/Dialog");
  auto init = FrameworkAtlases().InitializeAsync();
  Await(init);
  EXPECT_EQ(Atlases().Loader(), fake.get());
  EXPECT_EQ(fake->addresses.at("Dialog"), "Custom/Dialog");
}

TEST_F(GFAddressRegistryServiceTest, FrameworkInitialisationInstallsTheDefaultLoader) {
  auto init = FrameworkAtlases().InitializeAsync();
  Await(init);
  EXPECT_TRUE(Atlases().IsInitalized());
  // The cast identifies the concrete loader type, since the service exposes only the interface.
  EXPECT_NE(dynamic_cast<hv::DefaultSpriteAtlasLoader*>(Atlases().Loader()), nullptr);
}

TEST_F(GFAddressRegistryServiceTest, PreloadStartsTheDialogAndLocaleLoadsTogetherAndKeepsThemLoaded) {
  InitializeWith(fake);
  auto preload = FrameworkAtlases().PreloadAtlasesAsync();
  // Neither load has been completed yet, so seeing both addresses after one frame rules out
  // loading them one after the other.
  engine::testing::RunFrames(1);
  EXPECT_EQ(fake->created, (std::vector<std::string>{"Dialog", "Locale"})) << "both start before either ends";

  fake->Complete("Dialog");
  engine::testing::RunFrames(2);
  // With Dialog finished and Locale still open, the preload must go on waiting for both.
  EXPECT_FALSE(preload.IsCompleted());
  fake->Complete("Locale");
  Await(preload);
  EXPECT_TRUE(Atlases().IsValid("Dialog"));
  EXPECT_TRUE(Atlases().IsValid("Locale"));
  EXPECT_FALSE(Atlases().IsValid("GameList")) << "the game-list atlas is loaded on demand";

  auto later = Atlases().LoadAsync("Dialog");
  // The task is complete with no frame run, and the request count stays at two, so the atlas came
  // from what was already loaded.
  EXPECT_TRUE(later.IsCompleted());
  EXPECT_EQ(fake->created.size(), 2u) << "later requests find the preloaded atlas";
}

TEST_F(GFAddressRegistryServiceTest, AFailedAtlasLoadFailsThePreload) {
  InitializeWith(fake);
  auto preload = FrameworkAtlases().PreloadAtlasesAsync();
  engine::testing::RunFrames(1);
  // One load succeeds and the other fails, which shows that a partial success does not hide the
  // failure.
  fake->Complete("Dialog");
  fake->Fail("Locale");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return preload.IsCompleted(); }, 10));
  EXPECT_THROW(preload.Result(), engine::NotFoundException);
}

}  // namespace
