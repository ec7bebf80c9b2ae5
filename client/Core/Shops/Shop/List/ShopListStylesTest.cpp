// The avatar shop's list styles and cells, and the shops' rules that need no server.
#include "AV/VibrationServiceFake.h"
#include "Core/Shops/Shop/ShopModel.h"
#include "Core/Shops/QuarryKnights/GachaDetailAddress.h"
#include "Core/Shops/QuarryKnights/QKShopPresenters.h"
#include "Core/Shops/Shop/ShopCustomizePresenter.h"
#include "Core/Shops/Shop/ShopPresenter.h"
#include "Core/Shops/Shop/List/ShopListStyles.h"
#include "Core/Shops/Shop/ShopView.h"
#include "Core/Shops/Shop/ShopDialogs.h"
#include "Localize/StandInLocalizationService.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/DialogTestSupport.h"
#include "View/UI/ListTemplates.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

using engine::testing::RunFrames;

// Builds a minimal item priced at 10 gems. A test names what matters to it; the defaults are an
// avatar skin that is not yet owned.
ShopItemData Item(const std::string& id, bool owned = false, const std::string& type = "avatar") {
  ShopItemData item;
  item.id = id;
  item.type = type;
  item.currency = "gem";
  item.price = 10;
  item.IsPurchased = owned;
  return item;
}

// Icons and sound markers that arrive when the test says so; counts what is asked.
class HeldCellSource final : public IShopCellSource {
 public:
  // The map creates a pending entry on first use, so it doesn't matter whether the cell asks or
  // the test answers first. The token is ignored on purpose: a cancelled request can still be
  // answered, which is the late answer the recycling test needs.
  engine::Task<std::shared_ptr<engine::Sprite>> LoadIconAsync(ShopItemData item, engine::CancellationToken) override {
    ++asked[item.id];
    return icons[item.id].GetTask();
  }
  engine::Task<bool> HasSoundAsync(std::string emoteId, engine::CancellationToken) override {
    return sounds[emoteId].GetTask();
  }
  // Gives the same text as the localisation table entry set in the fixture, so a rate of 15 reads
  // "+15%" by either way.
  std::string BonusText(std::int32_t bonusRate) const override { return "+" + std::to_string(bonusRate) + "%"; }
  engine::Task<std::string> LoadNameAsync(ShopItemData item, engine::CancellationToken) override {
    return names[item.id].GetTask();
  }

  // The sprite carries the item's name, so a test can tell whose icon a cell is showing.
  static std::shared_ptr<engine::Sprite> Icon(const std::string& name) {
    return std::make_shared<engine::Sprite>(name, engine::Rect{0, 0, 8, 8});
  }

  std::map<std::string, engine::TaskCompletionSource<std::shared_ptr<engine::Sprite>>> icons;
  std::map<std::string, engine::TaskCompletionSource<bool>> sounds;
  std::map<std::string, engine::TaskCompletionSource<std::string>> names;
  std::map<std::string, int> asked;
};

class ShopListStylesTest : public DialogFixture {
 protected:
  // The dialog needs both halves: the template under its asset address, and a master entry that
  // leads from the dialog's name to that same address. Without either, the confirmation test could
  // not load it by type.
  void RegisterMoreTemplates() override {
    engine::AssetRegistry::Instance().RegisterTemplate("Dialogs/ShopConfirmDialog", ShopConfirmDialog::BuildTemplate);
    masterEntries_.push_back({{"dialogName", "ShopConfirmDialog"}, {"Asset", "Dialogs/ShopConfirmDialog"}});
    ServiceLocator::Add<IVibrationService>(vibration);
    StandInLocalizationService::Install().SetTable({{"K-QLR9", "+${bonusRate}%"}});
  }
  // A list of `height` on the UI canvas, fed by controller T.
  template <class T>
  T* MakeList(engine::SceneObject* cellTemplate, float height) {
    using namespace dialog_templates;
    auto* panel = MakeRect("Panel", ui.Find("UI/Canvas"));
    // The height decides how many cells are on screen at once, so a test that reads cells by index
    // must pass enough for all of them.
    Rect(panel).SetSizeDelta({800, height});
    auto* list = MakeRect("List", panel);
    Stretch(list);
    auto* controller = panel->AddComponent<T>();
    controller->SetScroller(MakeVerticalList(list), cellTemplate);
    // The new components get their first frames here, so callers can create a list and look at its
    // cells without caring about start order.
    RunFrames(2);
    return controller;
  }
  // The parent is inactive, so the template cells below it never show or take clicks themselves;
  // only the list's copies do.
  engine::SceneObject* Templates() {
    auto* t = dialog_templates::MakeRect("Templates", ui.Find("UI/Canvas"));
    t->SetActive(false);
    return t;
  }

  VibrationServiceFake* vibration = new VibrationServiceFake();
};

TEST_F(ShopListStylesTest, TheIconStyleFillsWholeRowsAndFadesTheRestOfTheLastRowOut) {
  // Three icons to a row of 130, so the three rows expected below take 390 of the 800 and all are
  // visible together.
  auto* icons = MakeList<ShopIconStyleListController>(shop_cells::MakeIconRowTemplate(Templates(), 3, 130), 800);
  icons->cellSize = 130;
  std::vector<ShopItemData> items;
  for (int i = 0; i < 7; ++i) items.push_back(Item("skin-" + std::to_string(i)));
  icons->CreateList(items);
  RunFrames(2);
  EXPECT_EQ(icons->RowCount(), 3);
  // The scroller's items are rows, not icons: 7 icons at 3 to a row give 3 + 3 + 1, hence 3.
  EXPECT_EQ(icons->ItemCount(), 3);
  const auto rows = icons->Scroller()->VisibleCells();
  ASSERT_EQ(rows.size(), 3u);
  auto* last = rows.at(2)->object().GetComponent<ShopIconRowGroup>();
  const auto cells = last->Cells();
  // The last row still has its three cells although one icon is left for it. Index 6 fills the
  // first; the other two must have an empty id and a hidden view, or a recycled row would show old
  // icons there.
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0]->Id(), "skin-6");
  for (int i : {1, 2}) {
    EXPECT_EQ(cells[static_cast<std::size_t>(i)]->Id(), "");
    EXPECT_FALSE(cells[static_cast<std::size_t>(i)]->GetParts().uiView->IsDisplay()) << i;
  }

  // Selecting moves the mark instead of adding one, and an id that is not in the list clears it.
  // The flags are read from the data, which also covers icons that are scrolled out of view.
  icons->SetSelected("skin-4");
  int selected = 0;
  for (const auto& data : icons->CellDataList()) selected += data->isSelected ? 1 : 0;
  EXPECT_EQ(selected, 1);
  icons->SetSelected("nobody");
  for (const auto& data : icons->CellDataList()) EXPECT_FALSE(data->isSelected);

  // An empty list must also take away the cells of the one before it, not just report a count of
  // zero.
  icons->CreateList({});
  RunFrames(2);
  EXPECT_EQ(icons->ItemCount(), 0);
  EXPECT_TRUE(icons->Scroller()->VisibleCells().empty());
}

// Two lists are built in turn: rows, where the tap on the cell itself is the event, and cards,
// where the two buttons each have an event of their own.
TEST_F(ShopListStylesTest, ATapOnARowOrCardCarriesItsItemAndAnUnlimitedItemShowsNoStock) {
  auto* rows = MakeList<ShopListStyleListController>(shop_cells::MakeRowTemplate(Templates(), 780), 400);
  std::vector<std::string> tapped;
  rows->OnCellSelected().Subscribe([&](const ShopCellDataPtr& d) { tapped.push_back(d->itemData.id); }).AddTo(rows);
  ShopItemData limited = Item("limited", false, "item");
  // Both items have a stock of 0 and differ only in has_limit, so the button's state below can
  // come from nothing but that flag.
  limited.has_limit = true;
  limited.stock = 0;
  ShopItemData unlimited = Item("unlimited", false, "item");
  unlimited.stock = 0;  // no limit: the stored stock means nothing
  rows->CreateList({limited, unlimited});
  RunFrames(2);
  auto* first = rows->Scroller()->CellAt(0)->object().GetComponent<ShopCell>();
  auto* second = rows->Scroller()->CellAt(1)->object().GetComponent<ShopCell>();
  EXPECT_FALSE(first->GetParts().purchaseButton->IsClickable()) << "sold out";
  EXPECT_TRUE(second->GetParts().purchaseButton->IsClickable());
  // An unlimited item shows an empty count rather than "0", which would read as sold out.
  EXPECT_EQ(second->GetParts().purchaseButton->StockCountShown(), "");
  ui.Click(&second->object());
  RunFrames(2);
  EXPECT_EQ(tapped, std::vector<std::string>{"unlimited"});

  auto* cards = MakeList<ShopCellStyleListController>(shop_cells::MakeCardTemplate(Templates(), 780), 800);
  // Separate records show that one button does not raise the other's event: after one click on
  // each, both hold exactly one "pack".
  std::vector<std::string> bought, info;
  cards->OnPurchaseButtonClicked().Subscribe([&](const ShopCellDataPtr& d) { bought.push_back(d->itemData.id); }).AddTo(cards);
  cards->OnInfoButtonClicked().Subscribe([&](const ShopCellDataPtr& d) { info.push_back(d->itemData.id); }).AddTo(cards);
  cards->CreateList({Item("pack", false, "gem")});
  RunFrames(2);
  auto* card = cards->Scroller()->CellAt(0)->object().GetComponent<ShopCell>();
  ui.Click(&card->GetParts().purchaseButton->object());
  ui.Click(&card->GetParts().infoButton->object());
  RunFrames(2);
  EXPECT_EQ(bought, std::vector<std::string>{"pack"});
  EXPECT_EQ(info, std::vector<std::string>{"pack"});
}

TEST_F(ShopListStylesTest, ABonusBadgeShowsFromOnePercentWithItsRate) {
  // The list is tall enough for four cards at once, because the checks below fetch every cell by
  // its index.
  auto* rows = MakeList<ShopListStyleListController>(shop_cells::MakeCardTemplate(Templates(), 780), 1600);
  struct Case {
    int paid, bonus;
    bool badge;
  };
  // The rate is bonus * 100 / paid in whole numbers: 1 of 100 gives 1 and shows, 75 of 500 gives
  // 15. With nothing paid there is no rate to work out, so 5 bonus gems on 0 show no badge.
  const Case cases[] = {{100, 0, false}, {100, 1, true}, {0, 5, false}, {500, 75, true}};
  std::vector<ShopItemData> items;
  for (const Case& c : cases) {
    ShopItemData pack = Item("pack-" + std::to_string(items.size()), false, "gem");
    // The third value is the total, paid plus bonus: 575 for the last case.
    pack.gem_info = std::make_shared<ShopItemData::GemInfo>(ShopItemData::GemInfo{c.paid, c.bonus, c.paid + c.bonus});
    items.push_back(pack);
  }
  // Set before the list is created, so the cells have a source for their badge text when they
  // first get data. Its icons are never answered here, and the badge must not wait for them.
  rows->SetCellSource(std::make_shared<HeldCellSource>());
  rows->CreateList(items);
  RunFrames(2);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto* cell = rows->Scroller()->CellAt(static_cast<int>(i))->object().GetComponent<ShopCell>();
    EXPECT_EQ(cell->GetParts().bonusLabel->IsActiveSelf(), cases[i].badge) << cases[i].paid << "/" << cases[i].bonus;
    // The text is checked only where a badge is due, which also keeps the 0-paid case away from
    // the division.
    if (cases[i].badge) {
      EXPECT_EQ(cell->GetParts().bonusText->text(), "+" + std::to_string(cases[i].bonus * 100 / cases[i].paid) + "%");
    }
  }
}

TEST_F(ShopListStylesTest, ALateIconSoundOrNameAnswerNeverShowsOnACellThatMovedOnToAnotherItem) {
  using namespace dialog_templates;
  auto source = std::make_shared<HeldCellSource>();
  auto* object = MakeRect("Cell", ui.Find("UI/Canvas"));
  // Kept inactive while the component is added, so that style and size are in place before the
  // cell first becomes active.
  object->SetActive(false);
  Rect(object).SetSizeDelta({780, 96});
  auto* cell = object->AddComponent<ShopCell>();
  cell->style = ShopCell::Style::Row;
  cell->styleSize = 780;
  object->SetActive(true);
  cell->SetSource(source);
  auto data = [](const std::string& id) {
    auto d = std::make_shared<ShopCellData>();
    // An emote, because the test also needs the sound marker to be asked for.
    d->itemData = Item(id, false, "emote");
    return d;
  };
  const ShopCellDataPtr first = data("wave"), second = data("bow");

  cell->SetData(first);
  cell->SetData(second);  // recycled before the first answers
  // All three answers for "wave" come while the cell holds "bow". The cell must compare what it
  // was asked for with what it holds now, not just take the latest answer.
  source->icons["wave"].TrySetResult(HeldCellSource::Icon("wave"));
  source->sounds["wave"].TrySetResult(true);
  source->names["wave"].TrySetResult("Wave");
  RunFrames(1);
  EXPECT_FALSE(cell->IsIconShown()) << "the first item's icon stays in its data only";
  EXPECT_FALSE(cell->GetParts().soundIcon->IsActiveSelf());
  // The late icon is not thrown away: it is stored in the first item's own data, and the last step
  // of this test relies on that.
  EXPECT_NE(first->icon, nullptr);
  EXPECT_EQ(cell->GetParts().nameText->text(), "") << "the first item's name is not the second's";

  // The second item's own answers must still get through, which shows that the stale ones were
  // dropped one by one and did not stop the cell from listening.
  source->icons["bow"].TrySetResult(HeldCellSource::Icon("bow"));
  source->sounds["bow"].TrySetResult(false);
  source->names["bow"].TrySetResult("Bow");
  RunFrames(1);
  ASSERT_TRUE(cell->IsIconShown());
  EXPECT_EQ(cell->GetParts().iconImage->sprite()->name(), "bow");
  EXPECT_EQ(cell->GetParts().nameText->text(), "Bow");

  // Shown again, the kept icon comes without a second request.
  cell->SetData(first);
  // No frame runs between SetData and this check, so the icon has to come straight from the data;
  // the request count stays at 1.
  EXPECT_EQ(cell->GetParts().iconImage->sprite()->name(), "wave");
  EXPECT_EQ(source->asked["wave"], 1);
}

// At a slow frame the lineup can come before the shop view's first frame: its start
// must not put the spinner back up.
TEST_F(ShopListStylesTest, TheShopsSpinnerShowsUntilTheLineupHowEverLateTheViewStarts) {
  using namespace dialog_templates;
  for (const bool lineupFirst : {false, true}) {
    auto* root = MakeRect("Shop", ui.Find("UI/Canvas"));
    // Inactive until its parts are set, so the view does not wake without its loading image.
    root->SetActive(false);
    auto* spinner = MakeRect("Loading", root);
    auto* loading = spinner->AddComponent<LoadingImage>();
    loading->SetLoadingImage(&spinner->transform());
    auto* view = root->AddComponent<ShopView>();
    ShopView::Parts parts;
    parts.loadingImage = loading;
    view->SetParts(parts);
    root->SetActive(true);  // created; started in the next frame
    if (lineupFirst) view->Setup("Bought");
    RunFrames(2);
    // With the lineup first, the spinner must be gone even after the view's start has run. Without
    // a lineup, two frames pass and it still turns.
    EXPECT_EQ(spinner->IsActiveSelf(), !lineupFirst) << lineupFirst;
    if (!lineupFirst) {
      view->Setup("Bought");
      // Checked with no frame in between: Setup itself hides the spinner.
      EXPECT_FALSE(spinner->IsActiveSelf());
    }
    // Destroyed at once, so the second round starts with no shop left from the first.
    engine::DestroyNow(root);
  }
}

TEST_F(ShopListStylesTest, SortingPutsOwnedItemsLastKeepingTheOrderWithinEachHalf) {
  ShopModel model(nullptr, nullptr, nullptr, nullptr, nullptr);  // sorting asks no service
  // A and C are owned, B and D are not. Unowned B, D come first, then A, C, with neither pair
  // swapped; an unstable sort could return "DBCA" and shuffle the shop at each refresh.
  model.MutableLineupGroups().push_back({{"avatar", "icon", ""}, {Item("A", true), Item("B"), Item("C", true), Item("D")}});
  model.SortPurchasedItems();
  std::string order;
  for (const auto& item : model.LineupGroups()[0].items) order += item.id;
  EXPECT_EQ(order, "BDAC");
}

TEST_F(ShopListStylesTest, ShopRulesOfSlotsWorkersPlacementsAndTheGachaPage) {
  // A bought item is worn in the first empty of the first three slots.
  auto worn = [](std::vector<std::string> addresses) {
    std::vector<ItemEquipData> items;
    // Only the address is filled in, since an empty address is what marks a slot as free.
    for (auto& a : addresses) items.push_back({a, {}});
    return items;
  };
  // A slot past the end of the list counts as empty too: no items give 0, and two items give 2.
  // The fourth slot is never offered, even when it is the empty one.
  EXPECT_EQ(ShopPresenter::FreeItemSlot(worn({})), 0);
  EXPECT_EQ(ShopPresenter::FreeItemSlot(worn({"a", "b"})), 2);
  EXPECT_EQ(ShopPresenter::FreeItemSlot(worn({"a", "", "c"})), 1);
  EXPECT_EQ(ShopPresenter::FreeItemSlot(worn({"a", "b", "c"})), std::nullopt);
  EXPECT_EQ(ShopPresenter::FreeItemSlot(worn({"a", "b", "c", ""})), std::nullopt);

  // Workers: gems only, and strictly more gems than the price.
  proto::ShopWorker worker;
  worker.set_currency("gem");
  worker.set_price(100);
  EXPECT_FALSE(QKWorkerShopPresenter::CanPurchase(worker, 100));
  EXPECT_TRUE(QKWorkerShopPresenter::CanPurchase(worker, 101));
  // The 1000 is ten times the price, so the refusal can only come from the currency.
  worker.set_currency("gold");
  EXPECT_FALSE(QKWorkerShopPresenter::CanPurchase(worker, 1000));

  using T = ItemCustomizeView::ToggleType;
  using H = ItemTransformHandle::HandleType;
  EXPECT_EQ(ShopCustomizePresenter::HandleFor(T::None), H::None);
  EXPECT_EQ(ShopCustomizePresenter::HandleFor(T::Bone), std::nullopt) << "the handle stays as it was";
  EXPECT_EQ(ShopCustomizePresenter::HandleFor(T::Position), H::Position);
  EXPECT_EQ(ShopCustomizePresenter::HandleFor(T::Rotation), H::Rotation);
  EXPECT_EQ(ShopCustomizePresenter::HandleFor(T::Scale), H::Scale);

  struct Page {
    const char* domain;
    const char* id;
    std::optional<std::string> address;
  };
  // A trailing slash on the domain must not double in the address, and the id is percent-encoded
  // so that "&", "=", "#" and "/" stay inside the one query value. Another scheme, a user part
  // before the host or an empty domain gives no address at all.
  const Page pages[] = {
      {"https://web.example", "gacha-1", "https://web.example/qk2/gacha-detail?gachaId=gacha-1"},
      {"https://web.example/", "a&b=c#d", "https://web.example/qk2/gacha-detail?gachaId=a%26b%3Dc%23d"},
      {"https://web.example", "../x y", "https://web.example/qk2/gacha-detail?gachaId=..%2Fx%20y"},
      {"javascript:alert(1)", "x", std::nullopt},
      {"https://user@evil.example", "x", std::nullopt},
      {"", "x", std::nullopt},
  };
  for (const Page& p : pages) EXPECT_EQ(GachaDetailAddress(p.domain, p.id), p.address) << p.domain;
}

TEST_F(ShopListStylesTest, TheConfirmationDecidesOnceAndItsGemButtonDecidesFalse) {
  for (bool canPay : {true, false}) {
    auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<ShopConfirmDialog>(nullptr, {});
    // Loading finishes on its own time rather than after a fixed number of frames, so the test
    // waits for completion before it reads the result.
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return load.IsCompleted(); }));
    ShopConfirmDialog* dialog = load.Result();
    ASSERT_NE(dialog, nullptr);
    std::vector<bool> decisions;
    dialog->OnDecidedAsObservable().Subscribe([&](bool d) { decisions.push_back(d); }).AddTo(dialog);
    dialog->Show(Item("skin"), canPay);
    // The dialog gets time to open before it is clicked.
    RunFrames(30);
    EXPECT_EQ(dialog->IsPurchaseButtonShown(), canPay);
    // The two buttons sit in different branches of the body, and which one is usable depends on
    // canPay.
    auto* button = dialog->object().transform().Find(canPay ? "Body/ConfirmPurchaseButton" : "Body/CannotPurchase/CheckGemsButton");
    ASSERT_NE(button, nullptr);
    // The second click comes before any further frame, as a quick double tap would. It must not
    // decide again, or one purchase could be asked for twice.
    ui.Click(button->owner());
    ui.Click(button->owner());
    RunFrames(60);
    EXPECT_EQ(decisions, std::vector<bool>{canPay});
  }
  // Counted over both rounds: four clicks, two decisions, two vibrations.
  EXPECT_EQ(vibration->Calls().size(), 2u) << "one vibration per decision";
}

}  // namespace
}  // namespace hv::testing
