/*
 * Drives the sprite atlas service through load and release cycles in a test frame loop, checking
 * what happens inside a call and what takes a frame. Most tests use a fake loader whose loads stay
 * pending until the test completes or fails them; others register assets in the engine's
 * AssetRegistry and check the default loader against its reference counts. The fixture gives each
 * test its own loop, service scope and fake, and records the keys published as released. Most
 * tests initialise, request, settle the load, run the frames that waiters need and then compare
 * the records.
 */
#include "View/UI/SpriteAtlasService.h"

#include "Base/ServiceLocatorTestScope.h"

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
using engine::TaskStatus;
using hv::ServiceLocator;
using hv::SpriteAtlasService;
using AtlasPtr = std::shared_ptr<SpriteAtlas>;

// A catalog whose loads finish when the test says so.
class FakeLoader final : public hv::ISpriteAtlasLoader {
 public:
  const std::map<std::string, std::string>& OverridenAddresses() const override { return addresses; }
  const std::map<std::string, hv::AssetReferenceAtlas>& OverridenReferences() const override { return references; }
  void OverrideWithAddress(const std::string& target, const std::string& address) override { addresses[target] = address; }
  void OverrideWithReference(const std::string& target, const hv::AssetReferenceAtlas& reference) override {
    references[target] = reference;
  }
  // Records the address before handing out an unfinished task, so the length of created counts
  // loads started, not requests made. A second load of the same address replaces its entry in
  // pending, and Complete or Fail then settles the newest one.
  engine::Task<AtlasPtr> CreateSpriteAtalasTask(std::string address) override {
    created.push_back(address);
    auto source = std::make_shared<engine::TaskCompletionSource<AtlasPtr>>();
    pending[address] = source;
    return source->GetTask();
  }
  void ReleaseSpriteAtlas(const AtlasPtr& atlas) override { released.push_back(atlas->tag()); }

  // Needs a load already started for the address, since at() throws std::out_of_range otherwise. A
  // new atlas is made each time, so equal pointers in a test prove a shared load. The starter
  // resumes inside this call, before it returns.
  void Complete(const std::string& address) { pending.at(address)->TrySetResult(std::make_shared<SpriteAtlas>(address)); }
  void Fail(const std::string& address) {
    pending.at(address)->TrySetException(std::make_exception_ptr(engine::NotFoundException("no atlas " + address)));
  }

  std::map<std::string, std::string> addresses;
  std::map<std::string, hv::AssetReferenceAtlas> references;
  std::map<std::string, std::shared_ptr<engine::TaskCompletionSource<AtlasPtr>>> pending;
  std::vector<std::string> created;
  std::vector<std::string> released;
};

class SpriteAtlasServiceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Loads left running would keep their coroutines waiting for good.
    for (auto& [address, source] : fake->pending) source->TrySetCanceled();
  }
  SpriteAtlasService& Atlases() { return *ServiceLocator::Get<SpriteAtlasService>(); }
  // Returns void because ASSERT_TRUE needs that of its function. Result() rethrows the error of an
  // initialisation that failed. The subscription comes last, since each initialisation puts a new
  // release stream in place and one made earlier would miss the later keys.
  void Initialize(std::shared_ptr<hv::ISpriteAtlasLoader> loader) {
    auto init = Atlases().InitializeAsync(std::move(loader));
    ASSERT_TRUE(engine::testing::RunUntil([&] { return init.IsCompleted(); }, 10));
    init.Result();
    Atlases().OnSpriteAtlasReleasedAsObservable().Subscribe([this](const std::string& key) { published.push_back(key); });
  }
  template <class T>
  static bool Canceled(const engine::Task<T>& t) {
    return t.Status() == TaskStatus::Canceled;
  }

  // Declared first, so it is built before the service scope and destroyed after it: services find
  // a frame loop for as long as they exist.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  std::shared_ptr<FakeLoader> fake = std::make_shared<FakeLoader>();
  std::vector<std::string> published;
};

TEST_F(SpriteAtlasServiceTest, RequestsForOneKeyShareOneLoadAndTheSameAtlas) {
  Initialize(fake);
  // No frame runs between the two calls: the entry exists before the catalog load starts, so the
  // second call finds it and joins as a waiter.
  auto first = Atlases().LoadAsync("Dialog");
  auto second = Atlases().LoadAsync("Dialog");
  EXPECT_EQ(fake->created, std::vector<std::string>{"Dialog"});
  EXPECT_FALSE(Atlases().IsValid("Dialog"));

  fake->Complete("Dialog");
  ASSERT_TRUE(first.IsCompleted()) << "the starter continues as the load completes";
  EXPECT_FALSE(second.IsCompleted()) << "a waiter at its next frame check";
  engine::testing::RunFrames(1);
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(first.Result().get(), second.Result().get());

  auto later = Atlases().LoadAsync("Dialog");
  ASSERT_TRUE(later.IsCompleted()) << "a loaded atlas comes back without waiting a frame";
  EXPECT_EQ(later.Result().get(), first.Result().get());
  EXPECT_TRUE(Atlases().IsValid("Dialog"));
  EXPECT_EQ(Atlases().LoadedSpriteAtlases().size(), 1u);
  EXPECT_EQ(fake->created.size(), 1u);
}

TEST_F(SpriteAtlasServiceTest, ADefaultLoaderTakesOneCatalogCountPerKeyAndReleaseGivesItBack) {
  auto& assets = engine::AssetRegistry::Instance();
  assets.RegisterAsset("UI/Atlases/Dialog", std::make_shared<SpriteAtlas>("Dialog"));
  Initialize(nullptr);
  Atlases().AddressFormat = "UI/Atlases/{0}";
  auto a = Atlases().LoadAsync("Dialog");
  auto b = Atlases().LoadAsync("Dialog");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return a.IsCompleted() && b.IsCompleted(); }, 10));
  EXPECT_EQ(a.Result().get(), b.Result().get());
  EXPECT_EQ(assets.ReferenceCount("UI/Atlases/Dialog"), 1);

  auto release = Atlases().ReleaseAsync("Dialog");
  EXPECT_TRUE(release.IsCompleted());
  EXPECT_EQ(assets.ReferenceCount("UI/Atlases/Dialog"), 0);
  EXPECT_EQ(published, std::vector<std::string>{"Dialog"});
  EXPECT_FALSE(Atlases().IsValid("Dialog"));

  auto none = Atlases().ReleaseAsync("Dialog");
  EXPECT_TRUE(none.IsCompleted());
  EXPECT_EQ(published.size(), 1u) << "releasing a key without an entry publishes nothing";
}

TEST_F(SpriteAtlasServiceTest, AFolderOfSpritesIsGatheredIntoItsAtlasAndReleaseGivesEachSpriteBack) {
  auto& assets = engine::AssetRegistry::Instance();
  for (const char* name : {"icon_gem", "icon_gold"}) {
    assets.RegisterAsset(std::string("UI/Atlases/Prices/") + name + ".png",
                         std::make_shared<engine::Sprite>(name, engine::Rect(0, 0, 8, 8)));
  }
  // Same sprite name, one folder deeper. If the gathering went into subfolders, the count below
  // would be 3 instead of 2.
  assets.RegisterAsset("UI/Atlases/Prices/Big/icon_gem.png", std::make_shared<engine::Sprite>("big", engine::Rect(0, 0, 8, 8)));
  // The folder wins over an atlas asset of the same address (an empty stand-in).
  assets.RegisterAsset("UI/Atlases/Prices", std::make_shared<SpriteAtlas>("Prices"));
  Initialize(nullptr);
  Atlases().AddressFormat = "UI/Atlases/{0}";
  auto load = Atlases().LoadAsync("Prices");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return load.IsCompleted(); }, 10));
  const AtlasPtr atlas = load.Result();
  EXPECT_EQ(atlas->spriteCount(), 2) << "only the folder's own sprites";
  ASSERT_NE(atlas->GetSprite("icon_gem"), nullptr);
  EXPECT_NE(atlas->GetSprite("icon_gold"), nullptr);
  // The atlas is put together from single sprites, so the counts sit on the sprite assets while
  // the atlas asset at the folder's address stays at zero.
  EXPECT_EQ(assets.ReferenceCount("UI/Atlases/Prices/icon_gem.png"), 1);
  EXPECT_EQ(assets.ReferenceCount("UI/Atlases/Prices"), 0);

  auto release = Atlases().ReleaseAsync("Prices");
  EXPECT_TRUE(release.IsCompleted());
  EXPECT_EQ(assets.ReferenceCount("UI/Atlases/Prices/icon_gem.png"), 0);
  EXPECT_EQ(assets.ReferenceCount("UI/Atlases/Prices/icon_gold.png"), 0);
}

TEST_F(SpriteAtlasServiceTest, OverridesApplyToTheFormattedAddressAndAReferenceWinsOverAnAddress) {
  auto& assets = engine::AssetRegistry::Instance();
  for (const char* address : {"UI/Locale", "UI/LocaleJa", "UI/LocaleKo", "guid-ko-atlas", "UI/Dialog"}) {
    assets.RegisterAsset(address, std::make_shared<SpriteAtlas>(address));
  }
  Initialize(nullptr);
  Atlases().AddressFormat = "UI/{0}";
  // The format turns the key Locale into UI/Locale, which matches this target and loads
  // UI/LocaleJa. The key Dialog becomes UI/Dialog, which the target Dialog does not match, so it
  // loads its own address.
  Atlases().OverrideWithAddress("UI/Locale", "UI/LocaleJa");
  Atlases().OverrideWithAddress("Dialog", "UI/LocaleKo");  // the bare key is no target
  auto locale = Atlases().LoadAsync("Locale");
  auto dialog = Atlases().LoadAsync("Dialog");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return locale.IsCompleted() && dialog.IsCompleted(); }, 10));
  EXPECT_EQ(locale.Result()->tag(), "UI/LocaleJa");
  EXPECT_EQ(dialog.Result()->tag(), "UI/Dialog");

  // The loaded entry has to go first: while it lives, LoadAsync hands back the kept atlas and no
  // loader is asked, so a new override would not show. The address override to UI/LocaleJa is
  // still in place, so the result below shows which kind wins.
  auto release = Atlases().ReleaseAsync("Locale");
  Atlases().OverrideWithReference("UI/Locale", hv::AssetReferenceAtlas("guid-ko-atlas"));
  auto again = Atlases().LoadAsync("Locale");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return again.IsCompleted(); }, 10));
  EXPECT_EQ(again.Result()->tag(), "guid-ko-atlas");
}

TEST_F(SpriteAtlasServiceTest, ACallWaitsForInitialisationAndACancelledTokenFailsItAtOnce) {
  engine::CancellationTokenSource cancelled;
  cancelled.Cancel();
  auto refused = Atlases().LoadAsync("Dialog", cancelled.Token());
  EXPECT_TRUE(Canceled(refused));

  engine::CancellationTokenSource cts;
  auto dropped = Atlases().LoadAsync("Dialog", cts.Token());
  auto waiting = Atlases().LoadAsync("Dialog");
  engine::testing::RunFrames(3);
  cts.Cancel();
  EXPECT_TRUE(Canceled(dropped));
  EXPECT_FALSE(waiting.IsCompleted());

  // The waiting call notices the initialisation at a frame check, hence the extra frame before
  // created is compared. The dropped call is gone by then, so the single load belongs to the
  // waiting one, which as its starter finishes inside Complete.
  Initialize(fake);
  engine::testing::RunFrames(1);
  EXPECT_EQ(fake->created, std::vector<std::string>{"Dialog"});
  fake->Complete("Dialog");
  EXPECT_TRUE(waiting.IsCompleted());
}

TEST_F(SpriteAtlasServiceTest, ACancelledStarterAloneGivesTheAtlasBackAndTheNextRequestLoadsAgain) {
  Initialize(fake);
  engine::CancellationTokenSource cts;
  auto starter = Atlases().LoadAsync("Dialog", cts.Token());
  engine::testing::RunFrames(1);
  cts.Cancel();
  EXPECT_FALSE(starter.IsCompleted()) << "the catalog load runs to its end";

  // With no other caller waiting, the cancelled starter hands the atlas to the loader, publishes
  // its key and removes the entry, all inside Complete. No frame runs before the checks.
  fake->Complete("Dialog");
  EXPECT_TRUE(Canceled(starter));
  EXPECT_EQ(fake->released, std::vector<std::string>{"Dialog"});
  EXPECT_EQ(published, std::vector<std::string>{"Dialog"});
  EXPECT_TRUE(Atlases().LoadedSpriteAtlases().empty());

  auto next = Atlases().LoadAsync("Dialog");
  EXPECT_EQ(fake->created.size(), 2u);
}

TEST_F(SpriteAtlasServiceTest, ACancelledStarterDoesNotFailTheCallersWaitingForItsLoad) {
  Initialize(fake);
  engine::CancellationTokenSource cts;
  auto starter = Atlases().LoadAsync("Dialog", cts.Token());
  auto waiter = Atlases().LoadAsync("Dialog");
  engine::CancellationTokenSource waiterCts;
  // Three callers with three fates: the starter and this one are cancelled, and the remaining
  // waiter alone keeps the atlas from being given back. Cancelling this one must end its own wait
  // without disturbing the other.
  auto leaver = Atlases().LoadAsync("Dialog", waiterCts.Token());
  engine::testing::RunFrames(1);
  waiterCts.Cancel();
  EXPECT_TRUE(Canceled(leaver)) << "a waiter's own token ends only its wait";
  cts.Cancel();

  fake->Complete("Dialog");
  EXPECT_TRUE(Canceled(starter));
  engine::testing::RunFrames(1);
  ASSERT_EQ(waiter.Status(), TaskStatus::Succeeded);
  EXPECT_EQ(waiter.Result()->tag(), "Dialog");
  EXPECT_TRUE(fake->released.empty());
  EXPECT_TRUE(published.empty());
  EXPECT_TRUE(Atlases().IsValid("Dialog"));
}

TEST_F(SpriteAtlasServiceTest, AFailedLoadFailsEverySharerAndStaysUntilReleased) {
  Initialize(fake);
  auto starter = Atlases().LoadAsync("Dialog");
  auto waiter = Atlases().LoadAsync("Dialog");
  fake->Fail("Dialog");
  engine::testing::RunFrames(1);
  EXPECT_THROW(starter.Result(), engine::NotFoundException);
  EXPECT_THROW(waiter.Result(), engine::NotFoundException);

  auto later = Atlases().LoadAsync("Dialog");
  EXPECT_THROW(later.Result(), engine::NotFoundException) << "the kept failure, at once";
  // A failed load raises here instead of reading as not valid, so code that checks validity has to
  // expect the load's exception too.
  EXPECT_THROW(Atlases().IsValid("Dialog"), engine::NotFoundException);
  EXPECT_EQ(fake->created.size(), 1u);

  // Releasing a failed entry just removes it: there is no atlas for the loader to take back and no
  // key to publish. The retry then starts load number two.
  auto release = Atlases().ReleaseAsync("Dialog");
  EXPECT_TRUE(release.IsCompleted());
  EXPECT_TRUE(published.empty()) << "nothing to give back";
  EXPECT_TRUE(fake->released.empty());
  auto retry = Atlases().LoadAsync("Dialog");
  EXPECT_EQ(fake->created.size(), 2u);
}

TEST_F(SpriteAtlasServiceTest, ReinitialisingReleasesEveryAtlasOnThePreviousStreamAndStartsWithoutOverrides) {
  Initialize(nullptr);
  Atlases().OverrideWithAddress("Locale", "LocaleJa");
  ASSERT_EQ(Atlases().Loader()->OverridenAddresses().size(), 1u);
  auto first = Atlases().InitializeAsync(fake);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return first.IsCompleted(); }, 10));
  published.clear();
  Atlases().OnSpriteAtlasReleasedAsObservable().Subscribe([this](const std::string& key) { published.push_back(key); });
  auto dialog = Atlases().LoadAsync("Dialog");
  auto locale = Atlases().LoadAsync("Locale");
  fake->Complete("Dialog");
  fake->Complete("Locale");
  bool previousEnded = false;
  // Subscribed for the end notice alone. Both atlases are released on this stream before it ends,
  // which is why published holds Dialog and Locale, in the order they were requested.
  Atlases().OnSpriteAtlasReleasedAsObservable().Subscribe([](const std::string&) {}, [&] { previousEnded = true; });

  auto second = std::make_shared<FakeLoader>();
  auto init = Atlases().InitializeAsync(second);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return init.IsCompleted(); }, 10));
  EXPECT_EQ(published, (std::vector<std::string>{"Dialog", "Locale"}));
  EXPECT_EQ(fake->released, (std::vector<std::string>{"Dialog", "Locale"}));
  EXPECT_TRUE(previousEnded);
  EXPECT_EQ(Atlases().Loader(), second.get());
  EXPECT_TRUE(Atlases().LoadedSpriteAtlases().empty());

  // With no loader given, the replacement is a new DefaultSpriteAtlasLoader; the Locale override
  // made at the start went to the earlier one and does not carry over.
  auto defaults = Atlases().InitializeAsync();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return defaults.IsCompleted(); }, 10));
  ASSERT_NE(dynamic_cast<hv::DefaultSpriteAtlasLoader*>(Atlases().Loader()), nullptr);
  EXPECT_TRUE(Atlases().Loader()->OverridenAddresses().empty());
}

TEST_F(SpriteAtlasServiceTest, EngineRequestsAreAnsweredFromTheSharedLoads) {
  Initialize(fake);
  auto& registry = engine::SpriteAtlasRegistry::Current();
  std::vector<std::string> answers;
  auto record = [&](AtlasPtr atlas) { answers.push_back(atlas->tag()); };

  // No entry: the request starts a load.
  registry.atlasRequested.Invoke("Icons", record);
  EXPECT_EQ(fake->created, std::vector<std::string>{"Icons"});
  fake->Complete("Icons");
  EXPECT_EQ(answers, std::vector<std::string>{"Icons"});

  // A running load: answered once, at the first frame check after it completes.
  auto running = Atlases().LoadAsync("Dialog");
  registry.atlasRequested.Invoke("Dialog", record);
  fake->Complete("Dialog");
  EXPECT_EQ(answers.size(), 1u);
  // One frame is enough for the waiting request to be answered; the second shows that it is not
  // answered again.
  engine::testing::RunFrames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"Icons", "Dialog"}));

  // A loaded atlas: at once.
  registry.atlasRequested.Invoke("Dialog", record);
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_EQ(fake->created.size(), 2u);

  // Through the registry, as a sprite that needs an atlas asks for it.
  registry.Request("Badges", record);
  fake->Complete("Badges");
  EXPECT_EQ(answers.back(), "Badges");
  // The registry keeps the atlas it was answered with, and it must be the very object the service
  // holds, so that sprites bound by the engine and direct callers share one atlas.
  EXPECT_EQ(registry.Find("Badges").get(), Atlases().LoadedSpriteAtlases().at("Badges").get());
}

}  // namespace
