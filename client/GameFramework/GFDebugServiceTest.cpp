/*
 * Tests the debug-menu pages through the real services and a test UI canvas. Most tests publish an
 * address table, run the build to its end, then look pages and entries up by name and call their
 * actions directly instead of tapping. Entry actions start tasks that nobody awaits, so the tests
 * advance frames or time before looking at the result, and errors from such tasks are read from
 * the fixture's failures list. Tables and switches must be set up before Initialize, because the
 * pages are built once.
 */
#include "GameFramework/GFDebugService.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Localize/LocalizeServiceBindings.h"
#include "GameFramework/GameFrameworkServiceBindings.h"
#include "Base/RuntimeModuleRegistry.h"
#include "GameFramework/GFAppIconTextureLoader.h"
#include "GameFramework/GFIAdsService.h"
#include "GameFramework/GFIRemoteDataSwitch.h"

#include "View/UI/DialogTestSupport.h"
#include "View/UI/IAssetsLoader.h"
#include "View/UI/SpriteAtlasService.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Debug.h"
#include "engine/Render/Texture2D.h"
#include "engine/Storage/Preferences.h"
#include "engine/UI/Label.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

// Implements the icon interface and records the texture it receives, which shows whether
// ShowDialogAsync wired the loader and the loaded event.
class IconDialog : public Dialog, public IAppIconTextureApplier {
 public:
  void ApplyTexture(std::shared_ptr<engine::Texture2D> texture) override { applied = std::move(texture); }
  std::shared_ptr<engine::Texture2D> applied;
};

// Has no icon interface, so the loader its template sets must survive being shown.
class OwnLoaderDialog : public Dialog {};

// Finishes at once and does nothing; the tests care only about which loader object a dialog holds.
class NothingLoader final : public IAssetsLoader {
 public:
  engine::Task<void> LoadAssetsAsync(engine::CancellationToken) override { return engine::CompletedTask(); }
  void UnlaodAssets() override {}
};

// Records banner calls in order, so a test can compare the whole sequence rather than the final
// state.
class RecordingAds final : public GFIAdsService {
 public:
  void ShowBannerAd() override { calls.push_back("show"); }
  void HideBannerAd() override { calls.push_back("hide"); }
  std::vector<std::string> calls;
};

class GFDebugServiceTest : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    RegisterTemplate<IconDialog>("IconDialog");
    RegisterTemplate<OwnLoaderDialog>("OwnLoaderDialog", [this](OwnLoaderDialog& d, engine::SceneObject&) {
      // Read each time the template is built, so the dialog gets the very object the test later
      // compares with.
      d.AssetsLoader = ownLoader;
    });
  }
  void SetUp() override {
    DialogFixture::SetUp();
    BindLocalizeServices();
    BindGameFrameworkServices();
    // Switch values are stored in the preferences, so each test writes to a temporary folder and
    // starts from the defaults.
    engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
    // Without a development build the service adds no pages; the release test turns this off for
    // itself.
    engine::Debug::SetDebugBuild(true);
    engine::AssetRegistry::Instance().RegisterAsset(GFAppIconTextureLoader::IconTextureAddressDefault, icon);
  }
  void TearDown() override {
    DialogFixture::TearDown();
    // The build flag and the preferences path are process-wide, so they are put back for whichever
    // test runs next.
    engine::Debug::SetDebugBuild(true);
    engine::Preferences::SetDefaultPath({});
  }
  static void PublishTable(RuntimeModuleRegistry::StringTable table) {
    auto* modules = ServiceLocator::Get<RuntimeModuleRegistry>();
    modules->RegisterTable(GFDebugService::AppDataAssemblyName, GFDebugService::AddressTableTypeName,
                           GFDebugService::AddressTableFieldName, std::move(table));
  }
  static GFDebugService& Debug() { return *ServiceLocator::Get<GFDebugService>(); }
  static DebugMenuService& Menu() { return *ServiceLocator::Get<DebugMenuService>(); }
  static int PageIndex(const std::string& name) {
    const auto names = Menu().GetDebugMenuNames();
    const auto found = std::find(names.begin(), names.end(), name);
    // Minus one means that no page has this name.
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
  }
  // Counts duplicates, which PageIndex would not reveal since it stops at the first match.
  static int PageCount(const std::string& name) {
    const auto names = Menu().GetDebugMenuNames();
    return static_cast<int>(std::count(names.begin(), names.end(), name));
  }
  static std::vector<std::string> EntryNames(const std::string& page) {
    std::vector<std::string> out;
    const int index = PageIndex(page);
    // A missing page and a page without entries both give an empty list, so tests that must tell
    // them apart also check PageCount or PageIndex.
    if (index < 0) return out;
    for (const auto& item : Menu().GetDebugMenuItems(index)) {
      if (auto entry = std::dynamic_pointer_cast<DebugMenu::Item>(item)) out.push_back(entry->Name);
      if (auto toggle = std::dynamic_pointer_cast<DebugMenu::ToggleItem>(item)) out.push_back(toggle->Name);
    }
    return out;
  }
  template <class T>
  static std::shared_ptr<T> Entry(const std::string& page, const std::string& name) {
    for (const auto& item : Menu().GetDebugMenuItems(PageIndex(page))) {
      auto entry = std::dynamic_pointer_cast<T>(item);
      // Both the type and the name must match; an entry of the other kind with the same name is
      // passed over.
      if (entry && entry->Name == name) return entry;
    }
    return nullptr;
  }
  void Initialize() {
    auto building = Debug().InitailzieAsync();
    Await(building);
  }
  // The dialogs of class T under the UI canvas, in child order.
  template <class T>
  std::vector<T*> DialogsOnCanvas() {
    std::vector<T*> out;
    for (auto& child : ui.Find("UI/Canvas")->children()) {
      // An object marked for destruction can still be among the children, and counting it would
      // report a dialog that is on its way out.
      if (child->IsDestroying()) continue;
      if (auto* d = child->GetComponent<T>()) out.push_back(d);
    }
    return out;
  }
  static bool AnyLabelReads(engine::SceneObject* o, const std::string& text) {
    // Searches the object itself and then its children, depth first, for an exact text match.
    if (auto* label = o->GetComponent<engine::Label>(); label && label->text() == text) return true;
    for (auto& c : o->children()) {
      if (AnyLabelReads(c.get(), text)) return true;
    }
    return false;
  }

  engine::apptest::TempDir dir;
  std::shared_ptr<engine::Texture2D> icon = std::make_shared<engine::Texture2D>(4, 4);
  std::shared_ptr<NothingLoader> ownLoader = std::make_shared<NothingLoader>();
};

TEST_F(GFDebugServiceTest, AReleaseBuildAddsNoPages) {
  PublishTable({{"Dialogs/NoticeDialog", "NoticeDialog"}});
  engine::Debug::SetDebugBuild(false);
  auto building = Debug().InitailzieAsync();
  // The build returns before its first wait, so the task is complete without a single frame having
  // run.
  EXPECT_TRUE(building.IsCompleted()) << "returns at once";
  EXPECT_FALSE(Debug().IsInitialized());
  // The build call has already ended, so the flag can go back on without pages appearing; the
  // lookups below would find any that had been added.
  engine::Debug::SetDebugBuild(true);
  for (const char* page : {GFDebugService::RegisteredDialogMenuName, GFDebugService::RemoteConfigMenuName,
                           GFDebugService::AdsMenuName}) {
    EXPECT_EQ(PageIndex(page), -1) << page;
  }
}

TEST_F(GFDebugServiceTest, TheRegisteredPageListsMasterDialogsFoundInTheAppTableInMasterOrder) {
  // Each row tests one rule: a name listed twice yields one entry, an empty address yields none,
  // and a name unknown to the dialog master is ignored. IconDialog stands first here but comes
  // last on the page, because the master sets the order.
  PublishTable({
      {"Dialogs/IconDialog", "IconDialog"},
      {"Dialogs/NoticeDialog", "NoticeDialog"},
      {"Dialogs/SecondNoticeDialog", "SecondNoticeDialog"},
      {"Dialogs/SecondNoticeDialog_Old", "SecondNoticeDialog"},
      {"", "ThirdNoticeDialog"},
      {"Textures/Unrelated", "Unrelated"},
  });
  Initialize();
  EXPECT_TRUE(Debug().IsInitialized());
  EXPECT_EQ(EntryNames(GFDebugService::RegisteredDialogMenuName),
            (std::vector<std::string>{"NoticeDialog", "SecondNoticeDialog", "IconDialog"}));
  EXPECT_EQ(EntryNames(GFDebugService::RemoteConfigMenuName), std::vector<std::string>{"Use Remote Data"});
  EXPECT_EQ(EntryNames(GFDebugService::AdsMenuName),
            (std::vector<std::string>{"Never Ready Ads", "Fail Show Ads", "Increment Conversion value",
                                      "Check Conversion value"}));

  // The second call finds isInitialized set and returns, so the counts stay at one.
  Initialize();
  EXPECT_EQ(PageCount(GFDebugService::RegisteredDialogMenuName), 1) << "built once";
  EXPECT_EQ(PageCount(GFDebugService::AdsMenuName), 1);
}

TEST_F(GFDebugServiceTest, WithoutTheAppModuleThePageIsEmptyAndWithoutItsTableThereIsNone) {
  Initialize();
  // The page exists but has no entries: without the module the build works from an empty table.
  EXPECT_EQ(PageCount(GFDebugService::RegisteredDialogMenuName), 1);
  EXPECT_TRUE(EntryNames(GFDebugService::RegisteredDialogMenuName).empty());

  // A fresh start: the hidden objects of the menu and of the atlases (made with the
  // address registry the pages hold) are not the registry's to remove.
  engine::Destroy(Menu().owner());
  engine::Destroy(ServiceLocator::Get<SpriteAtlasService>()->owner());
  ServiceLocator::Shutdown();
  // Destruction is carried out with the frame, so one must pass before new services are bound.
  engine::testing::RunFrames(1);
  for (auto bind : {BindAVServices, BindViewServices, BindLocalizeServices, BindGameFrameworkServices}) bind();
  // Registers the module without its table, which takes the branch that logs a warning and returns
  // before the page is added.
  ServiceLocator::Get<RuntimeModuleRegistry>()->RegisterModule(GFDebugService::AppDataAssemblyName);
  Initialize();
  EXPECT_EQ(PageIndex(GFDebugService::RegisteredDialogMenuName), -1);
  EXPECT_EQ(PageCount(GFDebugService::AdsMenuName), 1) << "the other pages are still added";
  EXPECT_EQ(PageCount(GFDebugService::RemoteConfigMenuName), 1);
}

TEST_F(GFDebugServiceTest, AMasterThatCannotLoadFailsTheBuildAndLaterCallsDoNothing) {
  // The build reads the master through the dialog service's loader, so a wrong address there makes
  // the first step fail.
  loader().SetMasterAddress("Dialog/Missing");
  auto building = Debug().InitailzieAsync();
  EXPECT_TRUE(engine::testing::RunUntil([&] { return building.IsCompleted(); }, 300));
  EXPECT_TRUE(building.IsFaulted());
  // The error leaves the build before the flag is cleared, and the flag then turns later calls
  // away.
  EXPECT_TRUE(Debug().IsInitializing());
  // The address is valid again, so what stops the second call is the flag and not another failed
  // load.
  loader().SetMasterAddress("Dialog/DialogMaster");
  auto again = Debug().InitailzieAsync();
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_EQ(PageIndex(GFDebugService::AdsMenuName), -1);
}

TEST_F(GFDebugServiceTest, AnEntryOpensItsDialogBesideTheStackOneClosesTheMenuAndGoesAfterClosing) {
  PublishTable({{"Dialogs/NoticeDialog", "NoticeDialog"}});
  Initialize();
  // Puts a dialog of the same class on the stack first, to show that the entry neither reuses nor
  // disturbs it.
  NoticeDialog* stacked = Open<NoticeDialog>();
  ASSERT_NE(stacked, nullptr);
  Menu().ShowDebugMenu();
  engine::testing::RunFrames(8);
  ASSERT_TRUE(Menu().IsShowingDebugMenu());

  Entry<DebugMenu::Item>(GFDebugService::RegisteredDialogMenuName, "NoticeDialog")->action();
  engine::testing::AdvanceSeconds(1.0);
  auto onCanvas = DialogsOnCanvas<NoticeDialog>();
  ASSERT_EQ(onCanvas.size(), 2u) << "shown beside the dialog of the same class";
  // Picks whichever of the two is not the stacked one, without relying on the order of the
  // children.
  NoticeDialog* opened = onCanvas[0] == stacked ? onCanvas[1] : onCanvas[0];
  EXPECT_TRUE(opened->IsShowing());
  // The loader still reports the stacked dialog, since the page's own was instantiated straight
  // from the registry.
  EXPECT_EQ(loader().GetLoadedDialog<NoticeDialog>(), stacked) << "outside the dialog stack";
  EXPECT_FALSE(Menu().IsShowingDebugMenu());

  engine::Ref<NoticeDialog> page(opened);
  // The closed event comes as the close motion starts; the object goes 0.3 s later.
  opened->Close();
  // At 0.2 s the 300 ms delay is still running, so the object must exist.
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_TRUE(page);
  // Now 0.5 s have passed since Close, which is beyond the 0.3 s delay.
  engine::testing::AdvanceSeconds(0.3);
  EXPECT_FALSE(page);
  EXPECT_TRUE(stacked->IsShowing());
  EXPECT_TRUE(failures.empty());
}

TEST_F(GFDebugServiceTest, TheAppIconMarkerGetsTheRegistryIconAndOtherDialogsKeepTheirLoader) {
  // Both shows are started before either is awaited, so the two loads may overlap and each must
  // set up its own dialog.
  auto showIcon = Debug().ShowDialogByAddressAsync("Dialogs/IconDialog");
  auto showOwn = Debug().ShowDialogByAddressAsync("Dialogs/OwnLoaderDialog");
  Await(showIcon);
  Await(showOwn);
  engine::testing::AdvanceSeconds(1.0);
  auto icons = DialogsOnCanvas<IconDialog>();
  ASSERT_EQ(icons.size(), 1u);
  auto loaderOfIcon = std::dynamic_pointer_cast<GFAppIconTextureLoader>(icons[0]->AssetsLoader);
  ASSERT_NE(loaderOfIcon, nullptr);
  // ShowDialogAsync sets this address from the address registry, which here gives the same path as
  // the loader's default.
  EXPECT_EQ(loaderOfIcon->IconTextureAddress(), "System/Textures/AppIcon");
  // Compares pointers: the dialog must have received the texture registered in SetUp, not merely
  // one like it.
  EXPECT_EQ(icons[0]->applied, icon);
  auto owns = DialogsOnCanvas<OwnLoaderDialog>();
  ASSERT_EQ(owns.size(), 1u);
  EXPECT_EQ(owns[0]->AssetsLoader, ownLoader);
}

TEST_F(GFDebugServiceTest, AnAddressWithoutADialogFailsOnlyThatEntry) {
  PublishTable({{"Dialogs/NotADialog", "NotADialog"}});
  Initialize();
  Menu().ShowDebugMenu();
  engine::testing::RunFrames(8);
  Entry<DebugMenu::Item>(GFDebugService::RegisteredDialogMenuName, "NotADialog")->action();
  engine::testing::RunFrames(5);
  // The action's task is forgotten, so its exception surfaces in this list instead of reaching the
  // test.
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("has no Dialog"), std::string::npos) << failures[0];
  // The exception skips the closing step in OpenFromMenuAsync, which leaves the menu open for
  // another choice.
  EXPECT_TRUE(Menu().IsShowingDebugMenu());
  EXPECT_EQ(engine::AssetRegistry::Instance().InstanceCount(), 0u) << "the instance is given back";
}

TEST_F(GFDebugServiceTest, SwitchesSetTheRemoteSourceAndTheAdFlagsAndTheConversionValueIsShown) {
  // Registered before any switch is flipped, so that the deferred lookup in the switch actions
  // finds this recorder; the plain pointer is kept for reading its calls.
  auto* ads = new RecordingAds();
  ServiceLocator::Add<GFIAdsService>(ads);
  Initialize();
  auto flip = [](const std::shared_ptr<DebugMenu::ToggleItem>& toggle) {
    // The value is changed before the action runs, as the action reads IsOn to learn the new
    // state.
    toggle->SetIsOn(!toggle->IsOn());
    toggle->Action(*toggle);
  };
  auto remote = Entry<DebugMenu::ToggleItem>(GFDebugService::RemoteConfigMenuName, "Use Remote Data");
  // Remote data starts switched on, while both ad switches start off.
  EXPECT_TRUE(remote->IsOn());
  flip(remote);
  EXPECT_FALSE(ServiceLocator::Get<GFIRemoteDataSwitch>()->UseRemoteData());
  flip(remote);
  EXPECT_TRUE(ServiceLocator::Get<GFIRemoteDataSwitch>()->UseRemoteData());

  auto neverReady = Entry<DebugMenu::ToggleItem>(GFDebugService::AdsMenuName, "Never Ready Ads");
  auto failShow = Entry<DebugMenu::ToggleItem>(GFDebugService::AdsMenuName, "Fail Show Ads");
  EXPECT_FALSE(neverReady->IsOn());
  flip(neverReady);
  EXPECT_TRUE(ServiceLocator::Get<GFAdsSwitches>()->neverReadyAds);
  // The two switches write to separate flags, so one must not move the other.
  EXPECT_FALSE(ServiceLocator::Get<GFAdsSwitches>()->failShowAds);
  flip(failShow);
  EXPECT_TRUE(ServiceLocator::Get<GFAdsSwitches>()->failShowAds);
  flip(neverReady);
  EXPECT_FALSE(ServiceLocator::Get<GFAdsSwitches>()->neverReadyAds);
  // One call for each flip in order: never-ready on hides, fail-show on hides, never-ready off
  // shows.
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"hide", "hide", "show"}));
  // The fallback of -1 differs from both stored values, so a 1 proves that the switch was really
  // written as on.
  EXPECT_EQ(engine::Preferences::Default().GetInt("jp_co_halvern_debug_fail_show_ads", -1), 1) << "kept across runs";

  Entry<DebugMenu::Item>(GFDebugService::AdsMenuName, "Increment Conversion value")->action();
  Entry<DebugMenu::Item>(GFDebugService::AdsMenuName, "Check Conversion value")->action();
  engine::testing::RunFrames(8);
  // The message is looked for in labels anywhere under the menu's own object, so the test does not
  // depend on where it is shown.
  EXPECT_TRUE(AnyLabelReads(&Menu().object(), "Conversion Value: 0"));
}

}  // namespace
}  // namespace hv::testing
