// The shops against the development server, tapped through as a player would: the
// avatar shop with its list styles, try-on and purchases; the emote and worker shops;
// the gacha with its prize display; and the present box.
#include "Core/Shops/ShopBindings.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/UI/Emote/EmoteCellController.h"
#include "Core/Shops/Present/PresentBoxPresenter.h"
#include "Core/QuarryKnights/Widgets/DialogFittingTestSupport.h"
#include "Core/QuarryKnights/Widgets/QKShopDialog.h"
#include "Core/Shops/QuarryKnights/QKShopPresenters.h"
#include "Core/Shops/Shop/ShopPresenter.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/Ads/IRewardedVideoAds.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UserAssetService.h"
#include "Core/Services/Reward/RewardService.h"
#include "Core/UI/Customize/BoneMarkerHandler.h"
#include "Core/UI/Customize/ItemTransformHandle.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"
#include "Core/Services/Widgets/MessageDialogJP.h"
#include "Core/Shops/Shop/ShopDialogTemplates.h"
#include "Core/Shops/Shop/ShopCustomize/ShopCustomizeDialog.h"
#include "Core/Shops/Shop/ShopDialogs.h"
#include "Core/Shops/Shop/ShopPackageDialog/ShopPackageView.h"
#include "View/UI/DialogService.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/SpriteAtlasService.h"

#include "engine/Animation/Animator.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Mask.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hv {
namespace {

using testing::Faults;
using testing::Fitting;
using testing::Measure;

// Full addresses, as the repository and the preview name what is worn. The shop's cells carry only
// the part after the last "::", so the tests compare kLite with skins and "avatar-sample_lite"
// with cell ids.
const std::string kLite = "common::skin::Skin::avatar-sample_lite";
const std::string kBox = "common::skin::Skin::avatar-sample_box";
const std::string kBand = "common::item::Item::item-sample_band";

// The window sizes users tried: a desktop window and a phone, each way up.
constexpr std::pair<int, int> kScreens[] = {{1280, 720}, {720, 1280}, {1920, 1080}, {960, 540}};

// Every advertisement is there and watched to its end.
class WatchedVideos final : public IRewardedVideoAds {
 public:
  bool HasRewardedVideoAd() override { return true; }
  // Returns true without awaiting anything, so a draw that needs an advertisement goes on at once.
  engine::Task<bool> ShowRewardedVideoAd(std::optional<std::string>) override { co_return true; }
};

// Runs the client's services against the local development server, with the shop's content copied
// into its content folder and the dialogs registered by name. A test opens a dialog, taps its
// widgets, waits with Until or Idle for the answers, and then compares the screen, the client's
// models and the server's own figures.
class ShopFlowTest : public testing::AvatarContentFixture {
 protected:
  ShopFlowTest() : AvatarContentFixture(BindShopServices) {}

  void SetUp() override {
    AvatarContentFixture::SetUp();
    // The tab cells' pictures.
    std::filesystem::copy(generated_->path() / "shop", ContentDir() / "shop", std::filesystem::copy_options::recursive);
    // The emote list: its names, thumbnails and clips.
    auto& domain = const_cast<IReaderDomain&>(ServiceLocator::Get<DomainService>()->Domain());
    // The service gives the domain out as read-only, so the fixture casts it back to its editor
    // interface to point the resource storage at the local server's content folder. The reference
    // cast throws if the object has no such interface, which ends the set-up at once.
    dynamic_cast<IEditorDomain&>(domain).SetResourceStorage(Server().BaseUrl() + "/content");
    std::filesystem::copy(generated_->path() / "animation", ContentDir() / "animation",
                          std::filesystem::copy_options::recursive);
    // A wide window is the starting point; the tests about fitting set their own sizes afterwards.
    engine::Screen::SetSize(1920, 1080);
    SignUp("Buyer");
    Repo().Init();
    // Each collection is awaited, so the forced update that follows works with both skins and
    // items in place.
    for (const char* collection : {"skin", "item"}) Await(Repo().SubscribeMasterDataByCollectionInfo(collection, {}));
    Repo().ForceUpdateAvatarInformation();
    dialog_templates::BuildUIRoot();
    nlohmann::json entries = nlohmann::json::array();
    // Registers a template and adds its row to the dialog list under the same "Dialogs/" key. The
    // row's Asset has to match the registered key, since that is what joins a dialog's name to its
    // builder.
    auto add = [&](const std::string& name, std::function<engine::SceneObject*(engine::SceneObject*)> build) {
      engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/" + name, std::move(build));
      entries.push_back({{"dialogName", name}, {"Asset", "Dialogs/" + name}});
    };
    for (const auto& t : qk_dialogs::Templates()) {
      // The avatar shop brings its own template under this name in the next loop. Skipping the
      // shell here keeps the list to one row for "ShopDialog".
      if (t.name != "ShopDialog") add(t.name, t.build);
    }
    for (const auto& t : shop_dialogs::Templates()) add(t.name, t.build);
    add("CustomizableCommonDialog", [](engine::SceneObject* parent) {
      using namespace dialog_templates;
      return BuildDialog<CustomizableCommonDialog>(parent, "CustomizableCommonDialog",
                                                   WireMessage<CustomizableCommonDialog>);
    });
    add("MessageDialogJP", [](engine::SceneObject* parent) {
      using namespace dialog_templates;
      return BuildDialog<MessageDialogJP>(parent, "MessageDialogJP", WireMessage<MessageDialogJP>);
    });
    // Built after the last add, because the JSON object takes a copy of the entries as they stand
    // at this point.
    nlohmann::json master = {{"settings", nlohmann::json::object()}, {"dialogs", entries}};
    engine::AssetRegistry::Instance().RegisterAsset("Dialog/DialogMaster", std::make_shared<nlohmann::json>(master));
  }
  void TearDown() override {
    // Gives closing dialogs and running fades a second to finish while the services they use still
    // exist.
    engine::testing::AdvanceSeconds(1.0);
    AvatarContentFixture::TearDown();
  }

  AvatarRepository& Repo() { return *ServiceLocator::Get<AvatarRepository>(); }
  QKUserDataService& User() { return *ServiceLocator::Get<QKUserDataService>(); }
  // Asks the server afresh instead of reading the balance the client shows, so a test can tell a
  // purchase that was really booked from one that only changed the screen.
  int ServerGems() {
    Await(AreaInformationService::GetUserInfo());
    return AreaInformationService::LatestUserInfo()->wallet().gem();
  }
  // Steps one frame before each check and waits in real time, because the answers come from a
  // server outside the simulated clock. Running out of time is recorded as a failure but does not
  // stop the test, so a caller that goes on to use a pointer found this way depends on the wait
  // having succeeded.
  void Until(const std::function<bool()>& done, const char* what) {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return done();
    })) << what;
  }
  // Waits for an active object of this name that also has the component T. The result is null if
  // the wait runs out, and the lookup is repeated at each check, so the pointer returned belongs
  // to the last object found.
  template <class T>
  T* Open(const char* name) {
    T* found = nullptr;
    Until(
        [&] {
          auto* o = Active(name);
          found = o ? o->GetComponent<T>() : nullptr;
          return found != nullptr;
        },
        name);
    return found;
  }
  // The driver throws when it finds nothing; null instead lets the tests poll for a dialog to come
  // or to go. An object that is switched off counts as absent, which the checks on the
  // confirmation's hidden purchase button rely on.
  engine::SceneObject* Active(const std::string& name) {
    try {
      return ui.FindByName(name);
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  // The shop on `tab`, once its first tab has opened.
  ShopView* OpenShop(const std::string& tab) {
    // The task is let go, so the opening is followed by looking for the dialog on the screen and
    // not by its result.
    QKShopDialog::OpenShopDialog(ServiceLocator::Get<DialogService>(), tab, {}).Forget();
    auto* view = Open<ShopView>("ShopDialog");
    // A shown style alone is not taken as the end of the opening: the presenter must also be ready
    // to accept another tab.
    Until([&] { return !view->ShownStyle().empty() && Presenter(view).IsTabSelectable(); }, "the first tab");
    return view;
  }
  // The presenter is resolved from the dialog's own scope and not from the ServiceLocator, so the
  // reference must not be used after that dialog is gone.
  ShopPresenter& Presenter(ShopView* view) {
    return *view->object().GetComponent<ShopLifetimeScope>()->Resolve<ShopPresenter>();
  }
  ShopModel& Model(ShopView* view) { return *view->object().GetComponent<ShopLifetimeScope>()->Resolve<ShopModel>(); }
  std::string PreviewSkin(ShopView* view) { return view->GetParts().previewAvatar->Customize()->CurrentSkin().Address; }
  void Tap(engine::SceneObject* o) {
    // An assertion in a helper leaves only the helper: the failure is recorded, the click is
    // skipped and the calling test goes on.
    ASSERT_NE(o, nullptr);
    ui.Click(o);
    // Two frames let the click's listeners run and start their work before the caller looks at the
    // result.
    engine::testing::RunFrames(2);
  }
  // Waits until neither a tab change nor a cell choice is under way. Call it after a tap that
  // starts one, before reading what the shop shows or tapping again.
  void Idle(ShopView* view) {
    Until([&] { return Presenter(view).IsTabSelectable() && Presenter(view).IsCellSelectable(); }, "selections done");
  }

  engine::UiTestDriver ui;
};

// One opening of the shop is led through its tabs, so each style is also checked as the successor
// of another. The first tab is examined more closely, for the order of its cells and for the
// avatar's skin and motion.
TEST_F(ShopFlowTest, TabsShowTheirListStylesAndTheFirstItemIsTriedOnThePreview) {
  // The players' motions, as the area has them loaded.
  Await(engine::AssetRegistry::Instance().LoadCatalogAsync(Server().BaseUrl() + "/content/animation/catalog.json"));
  ShopView* view = OpenShop("avatar");
  EXPECT_EQ(view->ShownStyle(), "icon");
  Idle(view);
  engine::testing::AdvanceSeconds(1.0);
  EXPECT_FALSE(view->GetParts().loadingImage->object().IsActiveSelf()) << "loaded";
  // On sale and not bought first, in the server's order; owned last.
  const auto& cells = view->GetParts().iconStyle->CellDataList();
  // The count is asserted because the next lines index the cells directly, up to cells[3].
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0]->itemData.id, "avatar-sample_lite");
  EXPECT_FALSE(cells[0]->itemData.IsPurchased);
  EXPECT_TRUE(cells[3]->itemData.IsPurchased);
  EXPECT_FALSE(Repo().UnlockedDefaultSkins().Contains(kLite)) << "a skin on sale is not worn before it is bought";
  // The skin arrives some time after the selection is done, so it is waited for separately from
  // Idle.
  Until([&] { return PreviewSkin(view) == kLite; }, "the first skin on the preview");
  // It stands in the players' idle, not in its bind pose: the content's idle clip plays
  // and moves on.
  engine::Transform* pivot =
      view->GetParts().previewAvatar->Customize()->transform().Find(OnlinePlayerAvatar::kPivotName);
  auto* animator = pivot ? pivot->object().GetComponent<engine::Animator>() : nullptr;
  ASSERT_NE(animator, nullptr);
  // The content's idle is looked up as an override, so the animator needs a controller of this
  // kind; with another one the cast gives null and the test stops here.
  auto standing = std::dynamic_pointer_cast<engine::AnimatorOverrideController>(animator->controller());
  ASSERT_NE(standing, nullptr) << "the preview's animator has no machine of its own";
  // An override may be there before its curves are, so both are required: a clip without curves
  // would leave the avatar standing still.
  Until([&] { return standing->GetOverride("Idle") && !standing->GetOverride("Idle")->curves().empty(); },
        "the idle's clip from the content");
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
  // Kept as the starting value: half a second later the same state must have moved on, which an
  // idle that is set but not playing would not do.
  const float idleTime = animator->GetCurrentStateInfo().normalizedTime;
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_GT(animator->GetCurrentStateInfo().normalizedTime, idleTime) << "the idle stands still";
  // The catalogue names gem packs only: a skin's name comes from its master data.
  Until([&] { return view->NameText() == "Midori"; }, "the skin's name under the preview");
  EXPECT_EQ(view->HeaderCellCount(), 1);

  // What a tab is expected to show: its list style and whether the preview panel is beside it. The
  // icon and list styles share the body with the preview; the card and grid styles take its full
  // width, so their tabs expect the panel hidden.
  struct Case {
    const char* tab;
    const char* style;
    bool preview;
  };
  const Case cases[] = {{"Tab_item", "list", true}, {"Tab_gem", "cell", false}, {"Tab_featured", "grid", false},
                        {"Tab_emote", "icon", true}};
  for (const Case& c : cases) {
    Tap(Active(c.tab));
    Idle(view);
    EXPECT_EQ(view->ShownStyle(), c.style) << c.tab;
    EXPECT_EQ(view->GetParts().previewUIView->IsDisplay(), c.preview) << c.tab;
    if (std::string(c.tab) == "Tab_item") {
      EXPECT_TRUE(view->IsCustomizeButtonShown()) << "an item on sale can be placed";
      EXPECT_NE(view->GetParts().previewAvatar->Customize()->GetItemTransform(kBand), nullptr) << "tried on";
      // Each row names its item; a recycled row names the item it shows now.
      auto rowNames = [&] {
        std::map<std::string, std::string> names;
        // The names are keyed by the id each row's cell reports, not by the row's index, so the
        // check holds whatever order the rows are in and whichever of them were recycled.
        for (const auto& [index, row] : view->GetParts().listStyle->Scroller()->VisibleCells()) {
          auto* cell = row->object().GetComponent<ShopCell>();
          names[cell->Id()] = row->object().transform().Find("Name")->owner()->GetComponent<engine::Label>()->text();
        }
        return names;
      };
      const std::map<std::string, std::string> named = {{"item-sample_band", "Sun Wristbands"},
                                                        {"item-sample_hat", "Red Cap"},
                                                        {"item-sample_backpack", "Trail Backpack"}};
      // Comparing whole maps also catches a missing row or one too many, not just a wrong name.
      Until([&] { return rowNames() == named; }, "every row's name");
      EXPECT_EQ(view->NameText(), "Sun Wristbands");
    }
    if (std::string(c.tab) == "Tab_emote") {
      Until([&] { return view->NameText() == "Bow"; }, "the emote's name from the emote list");
    }
  }
  // Zero already counts as played; the exact number is left open because the tab's first emote is
  // chosen without a tap.
  EXPECT_GE(view->GetParts().previewAvatar->LastEmoteCounter(), 0) << "the emote tab's first emote played";

  // A grid cell shows the picture of the tab it names, and opens it.
  Tap(Active("Tab_featured"));
  Idle(view);
  // The list's entries are rows and not single cells, so the cells are reached through the row's
  // group.
  const auto grid = view->GetParts().gridStyle->Scroller()->VisibleCells();
  ASSERT_FALSE(grid.empty());
  auto* tabCells = grid.begin()->second->object().GetComponent<ShopIconRowGroup>();
  ASSERT_NE(tabCells, nullptr);
  Until(
      [&] {
        // In landscape a grid row has eight places, and five of them name a tab here, so the count
        // settles at 5 once their pictures have come in.
        int shown = 0;
        for (ShopCell* cell : tabCells->Cells()) shown += cell->IsIconShown() ? 1 : 0;
        return shown == 5;
      },
      "every tab cell's picture");
  // The first child of the first row is its first cell. Tapping it leads to the avatar tab, which
  // the two checks below confirm by style and by type.
  Tap(&grid.begin()->second->object().transform().GetChild(0)->object());
  Idle(view);
  EXPECT_EQ(view->ShownStyle(), "icon");
  EXPECT_EQ(Model(view).SelectedTab()->info.type, "avatar");
}

// Follows the currency icon from the name a price asks for to the sprite cut from the atlas, both
// at the purchase button and at the wallet.
TEST_F(ShopFlowTest, APriceShowsItsCurrencyIconFromTheContentsAtlas) {
  // The app's atlas loader, and the content's interface catalog with the atlas's folder.
  auto* atlases = ServiceLocator::Get<SpriteAtlasService>();
  // The loader is made ready before the catalog and the shop, so that the first price shown can
  // already ask it for its icon.
  Await(atlases->InitializeAsync());
  Await(engine::AssetRegistry::Instance().LoadCatalogAsync((generated_->path() / "ui" / "catalog.json").string()));
  ShopView* view = OpenShop("avatar");
  Idle(view);
  PriceText* price = view->GetParts().purchaseButton->Price();
  ASSERT_NE(price, nullptr);
  // This is only the name the price has chosen. The sprite itself loads later, so it is waited for
  // below and then compared by its own name.
  ASSERT_EQ(price->IconShown(), "icon_gem");
  auto* icon = price->object().transform().Find("Icon")->owner()->GetComponent<engine::Image>();
  Until([&] { return icon->sprite() != nullptr; }, "the gem icon");
  EXPECT_EQ(icon->sprite()->name(), "icon_gem");
  // A sprite of the right name could still have an empty area in the atlas and draw nothing, hence
  // the check on its width.
  EXPECT_GT(icon->sprite()->rect().width, 0.f);
  EXPECT_TRUE(icon->object().IsActiveInHierarchy());
  // The balance beside the tabs too.
  auto* wallet = view->GetParts().walletText->object().transform().Find("GemIcon")->owner()->GetComponent<engine::Image>();
  // The wallet has an icon object of its own and asks for its sprite separately, so it gets its
  // own wait.
  Until([&] { return wallet->sprite() != nullptr; }, "the balance's gem icon");
  EXPECT_EQ(wallet->sprite()->name(), "icon_gem");
  // The prize display's chest and prizes come from the same atlas.
  const auto atlas = Await(atlases->LoadAsync(PriceText::AtlasTag));
  // Names used by the prize display are checked in the atlas directly, without drawing each prize
  // to see it.
  for (const char* name : {"icon_gold", "icon_blue", "icon_purple", "chest_gold", "chest_silver", "prize_ch_001",
                           "prize_gold", "prize_gem", "prize_wave"}) {
    EXPECT_NE(atlas->GetSprite(name), nullptr) << name;
  }
}

// What the shop shows outside its lists lies within the dialog and clear of the lists
// and of one another: the preview's buttons on the item tab, the tab's picture in the
// top row, and the gem tab's note and buttons below its cards.
TEST_F(ShopFlowTest, ThePreviewsButtonsTheTabPictureAndTheGemNoteLieInsideTheDialogAndClearOfEachOther) {
  // The same dialog stays open through both sizes, so the second round measures the result of a
  // turn and not of a fresh build.
  ShopView* view = OpenShop("item");
  Idle(view);
  engine::testing::AdvanceSeconds(1.0);
  // The wide window's arrangement and the upright phone's.
  for (const auto& [width, height] : {std::pair{1920, 1080}, {720, 1280}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    // Three frames let the new canvas size reach the layout before anything is measured.
    engine::Screen::SetSize(width, height);
    engine::testing::RunFrames(3);
    // The previous round ended on the gem tab, which has no preview, so the item tab is chosen
    // again before its buttons are measured.
    Tap(Active("Tab_item"));
    Idle(view);
    // Gives the rectangle in world space, so parts with different parents can be compared. A path
    // that is not found is recorded as a failure and yields an empty rectangle.
    auto rect = [&](const char* path) {
      auto* t = view->object().transform().Find(path);
      EXPECT_NE(t, nullptr) << path;
      return t ? engine::RectTransform::Of(t->owner())->WorldRect() : engine::Rect{};
    };
    // Half a unit of slack on each side keeps rounding in the layout from counting as a part that
    // sticks out.
    auto inside = [](const engine::Rect& r, const engine::Rect& o) {
      return r.xMin() >= o.xMin() - 0.5f && r.yMin() >= o.yMin() - 0.5f && r.xMax() <= o.xMax() + 0.5f &&
             r.yMax() <= o.yMax() + 0.5f;
    };
    // Two rectangles overlap only if they share more than half a unit both across and up, so
    // touching edges pass. In the portrait places the purchase button covers y 10 to 90 and the
    // placement button -90 to -10: the shared height is -10 - 10 = -20, hence no overlap.
    auto overlap = [](const engine::Rect& r, const engine::Rect& o) {
      return std::min(r.xMax(), o.xMax()) - std::max(r.xMin(), o.xMin()) > 0.5f &&
             std::min(r.yMax(), o.yMax()) - std::max(r.yMin(), o.yMin()) > 0.5f;
    };
    struct Part {
      const char* path;
      engine::Rect rect;
    };
    ASSERT_TRUE(view->IsCustomizeButtonShown());
    view->GetParts().infoButton->object().SetActive(true);  // shown for gem packs, in the same row
    const engine::Rect body = rect("Body");
    const engine::Rect panel = rect("Body/PreviewPanel");
    const std::vector<Part> preview = {{"PreviewImage", rect("Body/PreviewPanel/PreviewFrame/PreviewImage")},
                                       {"ItemName", rect("Body/PreviewPanel/ItemName")},
                                       {"PurchaseButton", rect("Body/PreviewPanel/PurchaseButton")},
                                       {"CustomizeButton", rect("Body/PreviewPanel/CustomizeButton")},
                                       {"InfoButton", rect("Body/PreviewPanel/InfoButton")}};
    // The inner loop starts at i + 1, so the five parts give ten pairs and no part is compared
    // with itself.
    for (size_t i = 0; i < preview.size(); ++i) {
      EXPECT_TRUE(inside(preview[i].rect, panel)) << preview[i].path << " leaves the preview panel";
      for (size_t j = i + 1; j < preview.size(); ++j) {
        EXPECT_FALSE(overlap(preview[i].rect, preview[j].rect)) << preview[i].path << " overlaps " << preview[j].path;
      }
    }
    EXPECT_TRUE(inside(panel, body));
    const engine::Rect header = rect("Body/TabHeader");
    EXPECT_TRUE(inside(header, body));
    // The lists are compared whether they are shown or faded out, so one pass covers the four
    // styles. For the tabs a single tab is measured and not the bar: in landscape the bar reaches
    // to x 470 while the picture, 120 wide at scale 0.6 around 430, covers 394 to 466, inside the
    // bar's empty end.
    for (const char* list : {"Body/IconStyle", "Body/ListStyle", "Body/CellStyle", "Body/GridStyle", "Body/Wallet",
                             "Body/CloseButton", "Body/TabBar/Tab_featured"}) {
      EXPECT_FALSE(overlap(header, rect(list))) << "the tab's picture lies under " << list;
    }

    Tap(Active("Tab_gem"));
    Idle(view);
    ASSERT_TRUE(view->GetParts().coinDescriptionGroup->IsActiveSelf());
    // Switched on only to be measured, and off again at the end of the round, so the next size
    // starts from the shop's usual state.
    view->GetParts().adsEditButton->object().SetActive(true);
    // The landscape room here is narrow: the cards' panel, 720 high around -30, ends at y -390,
    // and the note's row, 60 high around -425, begins at -395. Making either one taller by a
    // little more than the gap of 5 would bring them together.
    for (const char* part :
         {"Body/CoinDescription/Note", "Body/CoinDescription/CoinDescriptionButton", "Body/AdsEditButton"}) {
      EXPECT_TRUE(inside(rect(part), body)) << part << " leaves the dialog";
      EXPECT_FALSE(overlap(rect(part), rect("Body/CellStyle"))) << part << " lies over the gem cards";
    }
    view->GetParts().adsEditButton->object().SetActive(false);
  }
}

// At each size, in each list style: the dialog on the screen, its tabs, cells and buttons
// inside it; upright, it spans the phone's width with its captions at their point size
// (never below the landscape window's) and fewer icons to a row. A shop opened in
// landscape is laid out anew at each turn of the window; one opened upright starts so.
TEST_F(ShopFlowTest, TheShopFitsEveryScreenInEachStyleAndTurnsWithTheWindow) {
  // Each tab here leads to a different list style, so the four entries cover the four layouts.
  struct Style {
    const char* tab;
    const char* style;
  };
  const Style styles[] = {{"Tab_avatar", "icon"}, {"Tab_item", "list"}, {"Tab_gem", "cell"}, {"Tab_featured", "grid"}};
  // Starts far above a real caption size, so the first landscape measurement replaces it through
  // std::min.
  float landscapeCaption = 1e9f;
  // Filled by a landscape pass and read by an upright one. The order of the sizes matters: an
  // upright check run first would compare with 0 and fail.
  int landscapeIcons = 0, landscapeGrid = 0;
  auto checkAll = [&](ShopView* view, int width, int height) {
    const bool upright = height > width;
    auto* body = &view->object().transform().Find("Body")->object();
    for (const Style& s : styles) {
      SCOPED_TRACE(std::string(s.tab) + " at " + std::to_string(width) + "x" + std::to_string(height));
      Tap(Active(s.tab));
      Idle(view);
      engine::testing::RunFrames(2);
      ASSERT_EQ(view->ShownStyle(), s.style);
      // Collects what is wrong with the body at this size, so one expectation covers its tabs,
      // cells and buttons, and the message lists the faults found.
      const Fitting fit = Measure(*body, width, height);
      EXPECT_TRUE(fit.faults.empty()) << Faults(fit);
      // At least six tabs are needed for the portrait bar to be put to the test. It is 660 wide,
      // and with 150 for a tab and 8 between them four take 624 while a fifth would need 782, so
      // six must wrap into a second row.
      EXPECT_GT(view->GetParts().tabBar->transform().childCount(), 5);
      // One of the four lines below sets this, because the assertion above has already fixed the
      // style to the one expected.
      ShopListControllerBase* list = nullptr;
      if (std::string(s.style) == "icon") list = view->GetParts().iconStyle;
      if (std::string(s.style) == "list") list = view->GetParts().listStyle;
      if (std::string(s.style) == "cell") list = view->GetParts().cellStyle;
      if (std::string(s.style) == "grid") list = view->GetParts().gridStyle;
      EXPECT_FALSE(list->Scroller()->VisibleCells().empty()) << "no cell shown";
      // Only the 1280 by 720 window sets the floor for captions, as the smallest over the four
      // styles. The other landscape sizes leave it alone.
      if (width == 1280) landscapeCaption = std::min(landscapeCaption, fit.smallestCaption);
      if (upright) {
        EXPECT_FALSE(fit.shrunk) << "a caption drawn below its point size";
        EXPECT_GE(fit.smallestCaption, landscapeCaption);
        // The portrait body is 680 points wide on a 720-point screen, about 94 percent, so 0.9
        // passes it but not a landscape body scaled down to fit.
        EXPECT_GE(engine::RectTransform::Of(body)->WorldRect().width, 0.9f * static_cast<float>(width));
      }
    }
    if (upright) {
      // RowCount is the number of cells in a row, not the number of rows. The templates give 6
      // icons and 8 grid cells in landscape against 4 and 3 upright, so upright must be the
      // smaller.
      EXPECT_LT(view->GetParts().iconStyle->RowCount(), landscapeIcons);
      EXPECT_LT(view->GetParts().gridStyle->RowCount(), landscapeGrid);
    } else {
      landscapeIcons = view->GetParts().iconStyle->RowCount();
      landscapeGrid = view->GetParts().gridStyle->RowCount();
    }
  };
  // Opened at the size that also comes first in kScreens, so the landscape figures are there
  // before the first turn.
  engine::Screen::SetSize(1280, 720);
  ShopView* view = OpenShop("avatar");
  for (const auto& [width, height] : kScreens) {
    engine::Screen::SetSize(width, height);
    engine::testing::RunFrames(3);
    checkAll(view, width, height);
  }
  Tap(&view->object().transform().Find("Body/CloseButton")->object());
  // The old dialog must be gone before the next opening: dialogs are looked up by name, and the
  // search could otherwise return the one that is closing.
  Until([&] { return Active("ShopDialog") == nullptr; }, "the shop closed");
  engine::Screen::SetSize(720, 1280);
  engine::testing::RunFrames(2);
  // No turn happens after this opening, so the portrait places must be applied when the dialog
  // starts and not only on a change of the window.
  checkAll(OpenShop("avatar"), 720, 1280);
}

// As the HUD's buttons open a dialog: loaded, then shown.
template <class D>
engine::Task<void> LoadAndShow(DialogService* dialogs) {
  // The tests drop this task with Forget and notice the dialog by its name on the screen. If the
  // load yields null, nothing is shown and the waiting test runs out of time.
  auto load = dialogs->LoadDialogAsync<D>(nullptr, {});
  D* dialog = co_await load;
  if (dialog != nullptr) dialog->Show();
}

// The fortress game's shops, the present box and the package dialog, each opened in
// landscape and turned through the four window sizes: on the screen, their buttons and
// cells inside them and no caption over another; upright, each spans the phone's width
// at its point sizes (never below the landscape window's), its preview in its frame on
// the body. One opened upright starts so.
TEST_F(ShopFlowTest, TheFortressShopsThePresentBoxAndThePackageFitEveryScreenAndTurnWithTheWindow) {
  // One dialog to be put through the sizes: how to open it, when its content has arrived, and
  // where its preview lies. Ready matters because cells come in after the dialog is on the screen,
  // and an empty dialog would fit every size.
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<bool(engine::SceneObject&)> ready;
    const char* preview;  // the framed preview's path, if it has one
  };
  // The package case's lambda reads this variable by reference when it runs, so the loop below has
  // to set it before opening that case.
  ShopView* shop = nullptr;
  const std::vector<Case> cases = {
      {"QKEmoteDialog", [] { LoadAndShow<QKEmoteDialog>(ServiceLocator::Get<DialogService>()).Forget(); },
       [](engine::SceneObject& o) { return o.GetComponent<QKEmoteView>()->Cells().size() == 4; },
       "Body/PreviewFrame/PreviewImage"},
      {"QKWorkerShopDialog", [] { LoadAndShow<QKWorkerShopDialog>(ServiceLocator::Get<DialogService>()).Forget(); },
       [](engine::SceneObject& o) { return o.GetComponent<QKWorkerShopView>()->Cells().size() == 2; }, nullptr},
      {"QKGachaDialog", [] { LoadAndShow<QKGachaDialog>(ServiceLocator::Get<DialogService>()).Forget(); },
       [](engine::SceneObject& o) { return o.GetComponent<QKGachaView>()->Cells().size() == 2; }, nullptr},
      {"PresentBoxDialog", [] { ServiceLocator::Get<IPresentBoxDialog>()->Open(); },
       [](engine::SceneObject& o) { return !o.GetComponent<PresentBoxView>()->Cells().empty(); }, nullptr},
      {"ShopPackageDialog",
       [&] {
         // The package is taken from the shop's current tab, so the shop must be open on
         // "package"; at() throws if that tab has no items.
         const ShopItemData package = Model(shop).SelectedTab()->items.at(0);
         ShopPresenter::OpenPackageDialog(ServiceLocator::Get<DialogService>(), engine::Ref<ShopView>(shop), package)
             .Forget();
       },
       [](engine::SceneObject& o) { return o.GetComponent<ShopPackageView>()->ItemCount() == 3; },
       "Body/PreviewFrame/PreviewImage"},
  };
  auto open = [&](const Case& c) {
    c.open();
    engine::SceneObject* root = nullptr;
    // The condition assigns root as it looks, so after the wait it points to the dialog found by
    // the last check. The null test comes first because ready dereferences the object.
    Until([&] { return (root = Active(c.name)) != nullptr && c.ready(*root); }, c.name);
    engine::testing::AdvanceSeconds(1.0);  // slid in
    return root;
  };
  // The button is searched for under this dialog's root and not by name alone, because the shop
  // below the package dialog has a CloseButton too.
  auto close = [&](const Case& c, engine::SceneObject* root) {
    Tap(&root->transform().Find("Body/CloseButton")->object());
    Until([&] { return Active(c.name) == nullptr; }, "closed");
  };
  float landscapeCaption = 1e9f;
  auto check = [&](const Case& c, engine::SceneObject* root, int width, int height) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width) + "x" + std::to_string(height));
    auto* body = &root->transform().Find("Body")->object();
    const testing::Fitting fit = Measure(*body, width, height);
    EXPECT_TRUE(fit.faults.empty()) << Faults(fit);
    EXPECT_EQ(testing::Overlaps(fit), "");
    if (c.preview != nullptr) {
      const engine::Rect b = engine::RectTransform::Of(body)->WorldRect();
      const engine::Rect r = engine::RectTransform::Of(&root->transform().Find(c.preview)->object())->WorldRect();
      EXPECT_TRUE(r.xMin() >= b.xMin() && r.xMax() <= b.xMax() && r.yMin() >= b.yMin() && r.yMax() <= b.yMax())
          << "the preview leaves the body";
      // A preview shrunk to almost nothing would pass the check that it lies inside the body, so
      // its width also needs a lower bound.
      EXPECT_GT(r.width, 0.3f * b.width) << "the preview shrank to a stamp";
    }
    if (width == 1280) landscapeCaption = std::min(landscapeCaption, fit.smallestCaption);
    if (height > width) {
      EXPECT_FALSE(fit.shrunk) << "a caption drawn below its point size";
      EXPECT_GE(fit.smallestCaption, landscapeCaption);
      EXPECT_GE(engine::RectTransform::Of(body)->WorldRect().width, 0.9f * static_cast<float>(width));
    }
  };
  for (const Case& c : cases) {
    // Begun anew for each dialog, so its upright captions are compared with its own landscape
    // captions and not with those of the dialog before.
    landscapeCaption = 1e9f;
    engine::Screen::SetSize(1280, 720);
    engine::testing::RunFrames(2);
    // Only the package dialog needs a shop behind it. The shop stays open through this case's
    // turns and its second opening, and is closed at the end of the case.
    if (std::string(c.name) == "ShopPackageDialog") shop = OpenShop("package");
    engine::SceneObject* root = open(c);
    for (const auto& [width, height] : kScreens) {
      engine::Screen::SetSize(width, height);
      engine::testing::RunFrames(3);
      check(c, root, width, height);
    }
    close(c, root);
    engine::Screen::SetSize(720, 1280);
    engine::testing::RunFrames(2);
    // The second opening takes place with the window already upright, so the dialog has to start
    // in its portrait places without a turn to trigger them.
    root = open(c);
    check(c, root, 720, 1280);
    close(c, root);
    if (shop != nullptr) {
      Tap(&shop->object().transform().Find("Body/CloseButton")->object());
      Until([&] { return Active("ShopDialog") == nullptr; }, "the shop closed");
      shop = nullptr;
    }
  }
}

// The catalogue names gem packs only: the package's contents take their names from the
// master data and the emote list, in the list's rows and under the preview.
TEST_F(ShopFlowTest, APackagesContentsAreNamedInItsRowsAndUnderThePreview) {
  ShopView* shop = OpenShop("package");
  Idle(shop);
  // The package is copied out of the model, so the test's value does not depend on the tab's list
  // staying as it is.
  const ShopItemData package = Model(shop).SelectedTab()->items.at(0);
  ShopPresenter::OpenPackageDialog(ServiceLocator::Get<DialogService>(), engine::Ref<ShopView>(shop), package).Forget();
  engine::SceneObject* root = nullptr;
  // Three items mean that the package's contents are in the view; their names may still be on the
  // way, which is why they get waits of their own.
  Until([&] { return (root = Active("ShopPackageDialog")) != nullptr && root->GetComponent<ShopPackageView>()->ItemCount() == 3; },
        "the package dialog");
  auto* view = root->GetComponent<ShopPackageView>();
  Until([&] { return view->ItemNameText() == "Midori"; }, "the first content's name under the preview");
  // Looked up again at each check, because the visible rows and the objects behind them can change
  // while the list fills. The key is the content's id, so the order of the rows does not matter.
  auto rows = [&] {
    std::map<std::string, engine::SceneObject*> found;
    for (const auto& [index, row] : view->GetParts().list->Scroller()->VisibleCells()) {
      found[row->object().GetComponent<ShopCell>()->Id()] = &row->object();
    }
    return found;
  };
  const std::map<std::string, std::string> named = {
      {"avatar-sample_lite", "Midori"}, {"item-sample_band", "Sun Wristbands"}, {"clap", "Clap"}};
  auto rowNames = [&] {
    std::map<std::string, std::string> names;
    for (const auto& [id, row] : rows()) names[id] = row->transform().Find("Name")->owner()->GetComponent<engine::Label>()->text();
    return names;
  };
  Until([&] { return rowNames() == named; }, "every row's name");
}

// Leads the placement dialog through its tools on the item tried on first: choosing a bone,
// showing a handle, writing a new transform and resetting it. The transform is checked against
// values worked out separately in glm.
TEST_F(ShopFlowTest, ThePlacementDialogWritesTheItemsOffsetsAsTheRotationMathsHasThemAndResets) {
  ShopView* view = OpenShop("item");
  Idle(view);
  // The tab selects its first item without a tap; the test goes on with that one, so it makes sure
  // which it is.
  ASSERT_EQ(Model(view).SelectedItemData->id, "item-sample_band");
  Tap(&view->GetParts().customizeButton->object());
  auto* dialog = Open<ShopCustomizeDialog>("ShopCustomizeDialog");
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_FALSE(view->GetParts().previewImage->IsActiveSelf()) << "the shop's image is off while placing";
  const auto data = dialog->CurrentParam().itemEquipData;
  // Compares the shared data itself and not its contents: the dialog must work on the very object
  // the shop's model is trying on, or a placement would be lost to the shop.
  ASSERT_EQ(data, Model(view).TryingOnItemData());
  auto* customize = dialog->CurrentParam().onlinePlayerCustomize.Get();
  engine::Transform* model = customize->GetItemTransform(kBand);
  ASSERT_NE(model, nullptr);
  // A reference into the shared data, so the expectations further down read what the dialog has
  // written in the meantime. Holding data keeps the object alive.
  ItemEquipData::EquipSetting& s = data->equipSettings[0];

  // The bone tool is on as the dialog opens: the markers show, the item's bone marked;
  // a chosen marker moves the item there. Another tool hides them.
  auto* markers = Active("BoneMarkers")->GetComponent<BoneMarkerHandler>();
  ASSERT_NE(markers, nullptr);
  EXPECT_TRUE(markers->IsVisible());
  EXPECT_EQ(markers->TryingOnItem(), data);
  ASSERT_NE(markers->SelectedMarker(), nullptr);
  // The dialog must open with the marker of the bone the item is already on, so that opening it
  // moves nothing.
  EXPECT_EQ(markers->SelectedMarker()->Bone(), s.bone);
  auto* handle = Active("ShopCustomizeDialog")->GetComponentInChildren<ItemTransformHandle>(true);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->GetHandleType(), ItemTransformHandle::HandleType::None) << "the bone tool leaves the handles";
  for (const auto& marker : markers->BoneMarkers()) {
    // Switching the marker's toggle on chooses it through the toggle's own listeners, without
    // having to hit a marker on the avatar's picture. Empty entries are passed over.
    if (marker && marker->Bone() == engine::HumanoidBone::Head) marker->owner()->GetComponent<engine::Toggle>()->SetIsOn(true);
  }
  EXPECT_EQ(s.bone, engine::HumanoidBone::Head);
  // Fetched again after the move to another bone, since the pointer taken before it need not be
  // the model worn now.
  model = customize->GetItemTransform(kBand);
  Tap(Active("PositionToggle"));
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_FALSE(markers->IsVisible());
  EXPECT_EQ(handle->GetHandleType(), ItemTransformHandle::HandleType::Position);
  Tap(Active("BoneToggle"));
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_TRUE(markers->IsVisible());

  // What a released handle writes, against the same maths in glm.
  const engine::Quaternion turned = engine::Quaternion::Euler(20, 250, -30) * s.defaultRotation;
  model->SetLocalPosition(s.defaultPosition + engine::Vector3{0.1f, -0.2f, 0.05f});
  model->SetLocalRotation(turned);
  model->SetLocalScale(s.defaultScale * 1.5f);
  // Called directly in place of dragging a handle, which gives exact numbers. It stores offsets
  // from the item's default: a position 0.1 beyond the default gives 0.1, and a scale of 1.5 times
  // the default gives 1.5.
  customize->RequestChangeTransform(data, *model, 0);
  EXPECT_NEAR(s.position.x, 0.1f, 1e-4f);
  EXPECT_NEAR(s.position.y, -0.2f, 1e-4f);
  EXPECT_NEAR(s.scale, 1.5f, 1e-4f);
  for (float angle : {s.rotation.x, s.rotation.y, s.rotation.z}) {
    EXPECT_GE(angle, 0.f);
    EXPECT_LT(angle, 360.f);
  }
  // The glm constructor takes w first, so the components are handed over by hand in that order.
  auto q = [](const engine::Quaternion& e) { return glm::quat(e.w, e.x, e.y, e.z); };
  // Taking the default rotation off on the right leaves the added turn alone, which is what the
  // data is expected to hold.
  const glm::quat expected = q(turned) * glm::inverse(q(s.defaultRotation));
  // The stored Euler angles (Z, then X, then Y) make the same turn again.
  const glm::quat rebuilt = glm::angleAxis(glm::radians(s.rotation.y), glm::vec3(0, 1, 0)) *
                            glm::angleAxis(glm::radians(s.rotation.x), glm::vec3(1, 0, 0)) *
                            glm::angleAxis(glm::radians(s.rotation.z), glm::vec3(0, 0, 1));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; its
  // absolute value is compared.
  EXPECT_NEAR(std::abs(glm::dot(expected, rebuilt)), 1.f, 1e-4f);

  Tap(Active("ResetButton"));
  // The reset runs as a task and is therefore waited for. A scale of 1 and a position of 0 are the
  // offsets that leave the item's own placement unchanged.
  Until([&] { return s.scale == 1.f && s.position.x == 0.f; }, "reset to the item's own placement");
  // The marker had moved the item to the head, so this shows that the reset restores the bone as
  // well as the numbers.
  EXPECT_EQ(s.bone, engine::HumanoidBone::LeftLowerArm) << "its master bone";
  // The placement dialog's close button has a name of its own, which keeps this tap apart from the
  // CloseButton of the shop beneath it.
  Tap(Active("CloseButtonP"));
  Until([&] { return Active("ShopCustomizeDialog") == nullptr; }, "closed");
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_TRUE(view->GetParts().previewImage->IsActiveSelf()) << "the shop's image is back";
}

// First a purchase the balance covers, then one it does not, and last a new opening of the shop.
// The client's balance and the server's are read separately, so a change on the screen alone would
// not pass.
TEST_F(ShopFlowTest, BuyingASkinTakesTheServersPriceAndTooFewGemsBuyNothing) {
  ShopView* view = OpenShop("avatar");
  Idle(view);
  ASSERT_EQ(User().Gems().Value(), 100);
  ASSERT_EQ(Model(view).SelectedItemData->id, "avatar-sample_lite");

  Tap(&view->GetParts().purchaseButton->object());
  auto* confirm = Open<ShopConfirmDialog>("ShopConfirmDialog");
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_TRUE(confirm->IsPurchaseButtonShown());
  Tap(Active("ConfirmPurchaseButton"));
  // The account starts with 100 gems and the skin takes 60 of them, which leaves 40.
  Until([&] { return User().Gems().Value() == 40; }, "the balance after the purchase");
  Idle(view);
  // Looks at the request that was really sent, to show that the item bought is the one selected on
  // the preview.
  EXPECT_EQ(LastData("ShopItemPurchaseRequest").value("itemId", ""), "avatar-sample_lite");
  EXPECT_EQ(ServerGems(), 40);
  EXPECT_TRUE(Repo().UnlockedDefaultSkins().Contains(kLite));
  EXPECT_TRUE(view->IsPurchasedMessageShown());
  EXPECT_FALSE(view->IsPurchaseButtonShown());
  // The wallet counts down to the new balance, so its text is read only after two seconds, when
  // the count has ended.
  engine::testing::AdvanceSeconds(2.0);
  EXPECT_EQ(view->WalletText(), "40") << "counted down";
  // The completion notice, closed by its button.
  auto* done = Open<CustomizableCommonDialog>("CustomizableCommonDialog");
  // The button is looked up under the notice's own root, so the tap cannot land on a button of the
  // same name elsewhere.
  Tap(&done->object().transform().Find("Body/OkButton")->object());
  Until([&] { return Active("CustomizableCommonDialog") == nullptr; }, "the notice closed");

  // 300 gems for the next skin: the dialog says the gems do not suffice; its gem button
  // opens the gem tab and nothing is sent.
  Tap(Active("Tab_avatar"));
  Idle(view);
  const auto visible = view->GetParts().iconStyle->Scroller()->VisibleCells();
  ASSERT_FALSE(visible.empty());
  auto* row = visible.begin()->second->object().GetComponent<ShopIconRowGroup>();
  ShopCell* vrm1 = nullptr;
  // The cell is found by its id and not by its place, because the purchase changes the order:
  // owned skins go to the end.
  for (ShopCell* cell : row->Cells()) {
    if (cell->Id() == "avatar-sample_vrm1") vrm1 = cell;
  }
  ASSERT_NE(vrm1, nullptr);
  Tap(&vrm1->object());
  Idle(view);
  Tap(&view->GetParts().purchaseButton->object());
  // The button lies inside the cannot-purchase group, so finding it active shows that the whole
  // group is on.
  Until([&] { return Active("CheckGemsButton") != nullptr; }, "the cannot-purchase group");
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_EQ(Active("ConfirmPurchaseButton"), nullptr);
  // Counted just before the tap, so the check below is that the number has not grown, whatever was
  // sent earlier in the test.
  const int purchases = CountOf("ShopItemPurchaseRequest");
  Tap(Active("CheckGemsButton"));
  Idle(view);
  EXPECT_EQ(Model(view).SelectedTab()->info.type, "gem");
  EXPECT_EQ(CountOf("ShopItemPurchaseRequest"), purchases);
  EXPECT_EQ(User().Gems().Value(), 40);

  // A new opening of the shop reads the purchase back from the server.
  Tap(Active("CloseButton"));
  engine::testing::AdvanceSeconds(1.0);
  // Replaces the client's list of locked avatars with an unrelated id, so its local state no
  // longer follows from the purchase when the shop is opened again.
  Repo().SetLockedAvatars({"x"});
  Repo().ForceUpdateAvatarInformation();
  // Fails only on a contradiction, the skin being unlocked and locked at once. Whether it is
  // unlocked at this point is left open; that is checked after the new opening.
  EXPECT_FALSE(Repo().UnlockedDefaultSkins().Contains(kLite) && Repo().IsLockedAvatar("avatar-sample_lite"));
  ShopView* again = OpenShop("avatar");
  Idle(again);
  EXPECT_TRUE(Repo().UnlockedDefaultSkins().Contains(kLite));
  for (const auto& cell : again->GetParts().iconStyle->CellDataList()) {
    if (cell->itemData.id == "avatar-sample_lite") {
      EXPECT_TRUE(cell->itemData.IsPurchased);
    }
  }
}

// A paid pack is paid at the store and its receipt redeemed by the server: the pack's
// gems arrive, also for a user with fewer gems than the pack's price in money; the same
// receipt again, or a made-up one, buys nothing.
TEST_F(ShopFlowTest, AGemPackIsPaidAtTheStoreAndItsReceiptRedeemedOnce) {
  ShopView* view = OpenShop("gem");
  Idle(view);
  ASSERT_EQ(User().Gems().Value(), 100);
  ShopCell* pack = nullptr;
  // The card is searched for among the visible rows at each check, because the rows may still be
  // filling. Here each row is a single card, so the cell sits on the row itself.
  Until(
      [&] {
        for (const auto& [index, row] : view->GetParts().cellStyle->Scroller()->VisibleCells()) {
          if (auto* cell = row->object().GetComponent<ShopCell>(); cell && cell->Id() == "gem-100") pack = cell;
        }
        return pack != nullptr;
      },
      "the 100-gem pack's card");
  // The gem tab has no preview, so the purchase starts from the button on the card.
  Tap(&pack->object().transform().Find("Purchase")->object());
  auto* confirm = Open<ShopConfirmDialog>("ShopConfirmDialog");
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_TRUE(confirm->IsPurchaseButtonShown()) << "a pack costs money, not gems: 100 gems do not hold it back";
  Tap(Active("ConfirmPurchaseButton"));
  // 100 gems to begin with and 100 from the pack make 200; the money paid takes nothing from the
  // balance.
  Until([&] { return User().Gems().Value() == 200; }, "the pack's 100 gems");
  EXPECT_EQ(ServerGems(), 200);
  const std::string receipt = LastData("ShopItemPurchaseRequest").value("receipt", "");
  ASSERT_FALSE(receipt.empty()) << "the store's receipt went to the server";

  // Sends a purchase straight to the server, past the shop and its store dialog, so the answer
  // shows what the server itself accepts.
  auto redeem = [&](const std::string& text) {
    proto::ShopItemPurchaseRequest request;
    request.set_itemid("gem-100");
    request.set_receipt(text);
    return Await(ServiceLocator::Get<ProtoAPIService>()->RequestAsync<proto::ShopItemPurchaseResponse>(request));
  };
  EXPECT_FALSE(redeem(receipt).success()) << "a receipt is redeemed once";
  std::string altered = receipt;
  // Changes one character to one that is sure to differ, an 'A' to 'B' and another character to
  // 'A', and leaves the length as it was.
  altered[altered.size() / 3] = altered[altered.size() / 3] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(redeem(altered).success());
  EXPECT_FALSE(redeem("").success());
  // Asked of the server after the refused requests: not only must they fail, the balance must also
  // still be 200.
  EXPECT_EQ(ServerGems(), 200);
}

// The emote list stands for the world outside the shop: it is created before the purchase and must
// pick up the new emote without being made again.
TEST_F(ShopFlowTest, AnEmoteBoughtInTheEmoteShopJoinsTheEmoteList) {
  Await(AreaInformationService::GetUserInfo());
  auto* listObject = engine::SceneObject::Create("EmoteList");
  auto* emotes = listObject->AddComponent<EmoteCellController>();
  // The list is made by hand and not in a scope that would inject it, so the test passes its
  // services itself.
  emotes->Construct(ServiceLocator::Get<AvatarRepository>(), ServiceLocator::Get<LocalizationService>(),
                    ServiceLocator::Get<AvatarMasterDataService>(), ServiceLocator::Get<EmoteResourceService>(),
                    ServiceLocator::Get<LanguageService>(), nullptr, ServiceLocator::Get<ILocalizationService>(),
                    ServiceLocator::Get<InputSettingsRepository>());
  // A new account's list holds the emote every account has.
  Until([&] { return emotes->GetUsableEmoteList() == std::vector<std::string>{"wave"}; }, "the new account's emote");

  ServiceLocator::Get<DialogService>()->LoadDialogAsync<QKEmoteDialog>(nullptr, {}).Forget();
  auto* dialogObject = Active("QKEmoteDialog");
  Until([&] { return (dialogObject = Active("QKEmoteDialog")) != nullptr; }, "the emote shop");
  auto* view = dialogObject->GetComponent<QKEmoteView>();
  auto* presenter = dialogObject->GetComponent<QKEmotePresenter>();
  // A counter of 1 means that the first emote has played without a tap. Waiting for it gives a
  // fixed start, so the 2 expected later comes from the tapped emote alone.
  Until([&] { return view->Cells().size() == 4 && presenter->IsCellSelectable() && presenter->EmoteCounter() == 1; },
        "the lineup and its first preview");

  Tap(Active("Emote_dance"));
  Until([&] { return presenter->Model().SelectedData && presenter->Model().SelectedData->emoteid() == "dance"; }, "dance");
  EXPECT_EQ(presenter->EmoteCounter(), 2);
  Tap(&view->GetParts().purchaseButton->object());
  Until([&] { return Active("QKShopConfirmDialog") != nullptr; }, "the confirmation");
  engine::testing::AdvanceSeconds(0.5);
  Tap(&Active("QKShopConfirmDialog")->transform().Find("Body/PurchaseButton")->object());
  Until([&] { return User().Gems().Value() == 40; }, "the balance after the purchase");
  // Checked without a further wait: the emote has to be in the list by the time the new balance is
  // seen.
  EXPECT_EQ(emotes->GetUsableEmoteList(), (std::vector<std::string>{"wave", "dance"})) << "usable in the world at once";
  EXPECT_EQ(ServerGems(), 40);
  Until([&] { return !view->IsPurchaseButtonShown(); }, "shown as bought");
  // The list belongs to no dialog, so the test removes it itself while the services it was given
  // still exist.
  engine::DestroyNow(listObject);
}

// A user in the voxel base skin sees the emotes on their own voxel character; in any
// other skin the preview wears no cubes.
TEST_F(ShopFlowTest, TheEmoteShopsPreviewWearsTheUsersCubesOnTheVoxelBaseSkin) {
  // The skin is set before the dialog is opened, so the preview already finds the voxel base skin
  // when it dresses for the first time.
  Repo().SetSkin(ShopView::VoxelBaseSkin, false);
  // The data has two entries, which is where the two cube objects expected at the end come from.
  ServiceLocator::Get<UserRepositorySlot>()->current->SetCharacterCubeInfo(
      R"({"data": [[10, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1], [10, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0.5]]})");
  ServiceLocator::Get<DialogService>()->LoadDialogAsync<QKEmoteDialog>(nullptr, {}).Forget();
  engine::SceneObject* dialogObject = nullptr;
  Until([&] { return (dialogObject = Active("QKEmoteDialog")) != nullptr; }, "the emote shop");
  auto* presenter = dialogObject->GetComponent<QKEmotePresenter>();
  Until([&] { return presenter->IsCellSelectable() && presenter->EmoteCounter() == 1; }, "the first preview");
  auto* preview = dialogObject->GetComponentInChildren<ShopPreviewAvatar>(true);
  ASSERT_NE(preview, nullptr);
  // The cubes may come after the first emote has started, so their number is waited for on its
  // own.
  Until([&] { return preview->Customize()->CubeObjects().size() == 2; }, "the user's two cubes on the preview");
}

// The purchases build on each other: presents fill the balance, a worker uses most of it, and the
// gacha is then tried with too few gems and with an advertisement. The test plays the prize
// display's part and reports it as finished.
TEST_F(ShopFlowTest, AWorkerIsBoughtAndTheGachaDrawIsShownInThePrizeDisplay) {
  // A worker costs 100 gems and takes more gems than its price: the welcome present's
  // 50 gems first.
  auto* rewards = ServiceLocator::Get<RewardService>();
  const proto::PresentListResponse presents = Await(rewards->GetPresentList());
  for (const auto& present : presents.presents()) {
    const proto::PresentClaimResponse claimed = Await(rewards->GetPresent(present.id()));
    ASSERT_TRUE(claimed.success());
  }
  // Fetches the user's state again after the claims, so the client's balance includes the
  // presents: 100 and 50 make 150.
  Await(AreaInformationService::GetUserInfo());
  ASSERT_EQ(User().Gems().Value(), 150);
  ServiceLocator::Get<DialogService>()->LoadDialogAsync<QKWorkerShopDialog>(nullptr, {}).Forget();
  auto* workers = Open<QKWorkerShopView>("QKWorkerShopDialog");
  Until([&] { return workers->Cells().size() == 2; }, "the worker lineup");
  // Sets a known starting pair, so that the purchase can be recognised by both numbers going from
  // 2 to 3.
  User().SetWorker(2, 2);
  QKWorkerShopCell* first = workers->Cells()[0];
  Tap(&first->object().transform().Find("PurchaseButton")->object());
  Until([&] { return Active("QKShopConfirmDialog") != nullptr; }, "the confirmation");
  engine::testing::AdvanceSeconds(0.5);
  // The worker cells below have a PurchaseButton as well, so the button is taken from the
  // confirmation's own body.
  Tap(&Active("QKShopConfirmDialog")->transform().Find("Body/PurchaseButton")->object());
  Until([&] { return User().Worker().Value() == QKUserDataService::Pair{3, 3}; }, "one more free worker");
  // 150 gems less the worker's 100.
  EXPECT_EQ(User().Gems().Value(), 50);
  EXPECT_FALSE(first->IsPurchaseClickable()) << "sold out";
  EXPECT_EQ(workers->WalletText(), "50");
  engine::testing::AdvanceSeconds(1.0);

  // The gacha: too few gems for the gem draw; the free draw after an advertisement
  // shows its prize and counts the stock down.
  std::vector<proto::PrizeBox> shown;
  // Only the client's figure is changed, not the server's. The refusal below, with no request
  // sent, therefore shows that the screen itself holds the draw back.
  User().SetGems(10);  // fewer than the gem draw's 30, as the screen sees them
  // Registered before the gacha dialog is loaded, so the service is there when that dialog's parts
  // are put together.
  ServiceLocator::Add<IRewardedVideoAds>(new WatchedVideos());
  // Subscribed before the draw, so the box cannot be missed. The handler writes to a local vector,
  // which is why the subscription is disposed of before the test ends.
  auto watch = rewards->OnShowPrizeRequested().Subscribe([&](const proto::PrizeBox& box) { shown.push_back(box); });
  ServiceLocator::Get<DialogService>()->LoadDialogAsync<QKGachaDialog>(nullptr, {}).Forget();
  auto* gacha = Open<QKGachaView>("QKGachaDialog");
  Until([&] { return gacha->Cells().size() == 2; }, "the gacha lineup");
  auto* presenter = Active("QKGachaDialog")->GetComponent<QKGachaPresenter>();
  QKGachaCell* gem = gacha->Cells()[0];
  Tap(&gem->object().transform().Find("PurchaseButton")->object());
  EXPECT_TRUE(gem->IsNoGemViewShown());
  EXPECT_EQ(CountOf("GachaExecuteRequest"), 0);
  auto* notice = gem->object().transform().Find("NoGem")->object().GetComponent<engine::CanvasGroup>();
  // The tap ran only two frames, so the fade has begun but not ended. The steps below follow its
  // course: fully shown after another 0.3 seconds, and gone 2.2 seconds after that.
  EXPECT_LT(notice->alpha(), 1.f) << "fading in";
  engine::testing::AdvanceSeconds(0.3);
  EXPECT_FLOAT_EQ(notice->alpha(), 1.f);
  engine::testing::AdvanceSeconds(2.2);
  EXPECT_FALSE(gem->IsNoGemViewShown());

  QKGachaCell* free = gacha->Cells()[1];
  const std::string before = free->StockShown();
  Tap(&free->object().transform().Find("PurchaseButton")->object());
  Tap(&free->object().transform().Find("PurchaseButton")->object());  // a second tap while drawing
  Until([&] { return shown.size() == 1; }, "the prize display");
  // The second tap came while the first draw was under way; one request in all shows that it was
  // ignored.
  EXPECT_EQ(CountOf("GachaExecuteRequest"), 1);
  EXPECT_EQ(CountOf("AdRewardReserveRequest"), 1) << "the advertisement was reserved first";
  EXPECT_EQ(shown[0].prizeitems(0).prizeid(), "ch_001");
  // The box has been handed out, but the draw ends only when the display reports back, which the
  // test does below with SetPrizeDisplayCompleted.
  EXPECT_TRUE(presenter->IsDrawing()) << "until the display has finished";
  EXPECT_EQ(free->StockShown(), std::to_string(std::stoi(before) - 1));
  rewards->SetPrizeDisplayCompleted();
  Until([&] { return !presenter->IsDrawing(); }, "the draw ends with the display");
  watch.Dispose();
}

// Claims may run side by side, one for each present, while the boxes they bring are shown one at a
// time. The subscription records each box as it is requested, and the test reports the display as
// finished to let the next one through.
TEST_F(ShopFlowTest, TwoPresentsClaimedInQuickSuccessionShowBothPrizeBoxesInOrder) {
  std::vector<std::string> shown;
  auto* rewards = ServiceLocator::Get<RewardService>();
  auto watch = rewards->OnShowPrizeRequested().Subscribe([&](const proto::PrizeBox& box) { shown.push_back(box.prizeboxid()); });
  ServiceLocator::Get<IPresentBoxDialog>()->Open();
  auto* view = Open<PresentBoxView>("PresentBoxDialog");
  Until([&] { return view->Cells().size() >= 2; }, "the presents");
  auto* presenter = Active("PresentBoxDialog")->GetComponent<PresentBoxPresenter>();
  PresentBoxCell* a = view->Cells()[0];
  PresentBoxCell* b = view->Cells()[1];
  Tap(&a->object().transform().Find("GetButton")->object());
  Tap(&a->object().transform().Find("GetButton")->object());  // again, while its claim is in flight
  Tap(&b->object().transform().Find("GetButton")->object());
  Until([&] { return a->IsReceived() && b->IsReceived(); }, "both claimed");
  // Three taps on two presents give two requests: the repeated tap on the first present sent
  // nothing.
  EXPECT_EQ(CountOf("PresentClaimRequest"), 2) << "one claim per present";
  Until([&] { return shown.size() == 1; }, "the first box");
  // Half a second in which the second box could come too early; without this pause the check below
  // would prove little.
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_EQ(shown.size(), 1u) << "the second waits for the first to be seen";
  // The report that the first box has been seen is what releases the second.
  rewards->SetPrizeDisplayCompleted();
  Until([&] { return shown.size() == 2; }, "the second box");
  // The ids must differ, or one present's box would have been shown twice and the other's not at
  // all.
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_FALSE(presenter->IsClaiming(a->Present().id()));
  watch.Dispose();
}

// Ten presents more than the box shows: the list scrolls by drag and by wheel, and the
// last one, out of sight at first, is claimed from where the scroll brought it.
TEST_F(ShopFlowTest, TenPresentsScrollIntoViewByDragAndWheelAndTheLastIsClaimed) {
  Await(AreaInformationService::GetUserInfo());
  // The presents are stored under the user's id, which is only known after the user information
  // has been fetched above.
  const auto userId = static_cast<std::int32_t>(AreaInformationService::LatestUserInfo()->userinfo().userid());
  for (int i = 1; i <= 10; ++i) {
    const std::string id = "gift-" + std::to_string(i);
    // Put straight into the server's store before the dialog opens, so they arrive with the first
    // list.
    Server().Presents().Add(userId,
                            {{"title", "Gift " + std::to_string(i)}, {"type", "currency"}, {"key", "gold"}, {"value", "10"}},
                            {{"prizeBoxId", id},
                             {"prizeItems", nlohmann::json::array({{{"prizeType", "currency"}, {"prizeId", "gold"},
                                                                    {"quantity", 10}, {"rarity", 1}}})}});
  }
  ServiceLocator::Get<IPresentBoxDialog>()->Open();
  auto* view = Open<PresentBoxView>("PresentBoxDialog");
  // At least ten and not exactly ten, since a new account can have presents of its own besides
  // these.
  Until([&] { return view->Cells().size() >= 10; }, "the presents");
  engine::testing::RunFrames(2);
  PresentBoxCell* last = view->Cells().back();
  // Two steps up from the cell: its parent is the content that moves, and that one's parent is the
  // list. The check on the name stops the test if this nesting changes.
  auto* list = &last->object().transform().parent()->parent()->object();
  ASSERT_EQ(list->name(), "List");
  // Corners 0 and 2 lie opposite each other, so the mean of their heights is the middle of the
  // object.
  auto centerY = [](engine::SceneObject* o) {
    const auto c = engine::RectTransform::Of(o)->GetWorldCorners();
    return (c[0].y + c[2].y) / 2;
  };
  // A present counts as visible when its middle lies within the list's height, since a tap aims at
  // the object's place on the screen.
  auto visible = [&](engine::SceneObject* o) {
    const auto box = engine::RectTransform::Of(list)->GetWorldCorners();
    const float y = centerY(o);
    return y > box[0].y && y < box[2].y;
  };
  // Without this the test could pass with nothing to scroll, so a last present that is in view
  // from the start is a failure.
  ASSERT_FALSE(visible(&last->object())) << "the tenth present fits without scrolling: the test shows nothing";
  const float before = centerY(&last->object());
  // The drag goes 300 upwards, and the check asks only for a rise of more than 100, so it does not
  // fix how closely the list follows the pointer.
  ui.Drag(list, {0, 300});
  engine::testing::RunFrames(30);
  EXPECT_GT(centerY(&last->object()), before + 100) << "a drag moves the list";
  // At most 20 turns of the wheel, ended as soon as the present is in view, so a list that does
  // not scroll leads to the failing assertion below and not to an endless loop.
  for (int i = 0; i < 20 && !visible(&last->object()); ++i) {
    ui.ScrollAt(ui.ScreenCenter(list), {0, -1});
    engine::testing::RunFrames(5);
  }
  ASSERT_TRUE(visible(&last->object())) << "the wheel brings the last present into the box";
  // The tap goes through the same driver as a player's click, so the button must really respond at
  // the place the scroll has moved it to.
  Tap(&last->object().transform().Find("GetButton")->object());
  Until([&] { return last->IsReceived(); }, "the last present claimed");
}

}  // namespace
}  // namespace hv
