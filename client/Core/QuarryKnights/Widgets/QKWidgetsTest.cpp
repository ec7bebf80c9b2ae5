// The fortress game's price widgets and its purchase, description and shop dialogs,
// driven through their templates as the app registers them.
#include "AV/VibrationServiceFake.h"
#include "Core/QuarryKnights/Widgets/QKShopDialog.h"
#include "Core/QuarryKnights/Widgets/HtmlColor.h"
#include "Core/QuarryKnights/Widgets/QKDialogTemplates.h"
#include "Core/QuarryKnights/Widgets/QKShopConfirmDialog.h"
#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "Core/QuarryKnights/Widgets/ShopDescriptionDialog.h"
#include "Core/QuarryKnights/Widgets/ShopDialog.h"
#include "View/UI/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

using engine::testing::RunFrames;

// Registers the templates and a fake vibration service for each test. Googletest builds a fresh
// fixture per test, so the fake's call list starts empty every time.
class QKWidgetsTest : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    for (const auto& t : qk_dialogs::Templates()) {
      // The registry entry and the master entry must carry the same address, since the master
      // entry leads from a dialog's name to its template. A template named "QKShopConfirmDialog"
      // gets "Dialogs/QKShopConfirmDialog" in both.
      const std::string address = "Dialogs/" + t.name;
      engine::AssetRegistry::Instance().RegisterTemplate(address, t.build);
      masterEntries_.push_back({{"dialogName", t.name}, {"Asset", address}});
    }
    ServiceLocator::Add<IVibrationService>(vibration);
  }
  // A shown dialog's widget by name, under that dialog only.
  static engine::SceneObject* Part(Dialog* dialog, const std::string& path) {
    // The path is relative to the dialog's own root, as in "Body/CloseButton"; a path that matches
    // nothing gives null.
    auto* t = dialog->object().transform().Find(path);
    return t ? t->owner() : nullptr;
  }
  // Taking a Ref rather than a raw pointer is what makes the check possible: the Ref turns empty
  // once the dialog is destroyed, while a raw pointer would dangle after the frames have run.
  bool Closed(engine::Ref<Dialog> dialog) {
    RunFrames(60);
    return !dialog;
  }

  VibrationServiceFake* vibration = new VibrationServiceFake();
};

// A single price text goes through all the cases. Coin shares the gem icon, Ads shows a key and
// drops its price of 300, and IAP shows 980 with no icon. A currency outside the enum still shows
// its amount, here -3, without an icon.
TEST_F(QKWidgetsTest, PriceTextShowsEachCurrencyByItsIconOrText) {
  auto* price = qk_widgets::MakePriceText("Price", ui.Find("UI/Canvas"), {0, 0});
  struct Case {
    CurrencyType currency;
    int price;
    std::string icon;
    std::string amount;
    std::string key;
  };
  // Each after the one before, so that what one case shows must not linger into the next.
  const std::vector<Case> cases = {
      {CurrencyType::Coin, 120, "icon_gem", "120", ""},    {CurrencyType::Ads, 300, "", "", "K-RHFY"},
      {CurrencyType::Gem, 300, "icon_gem", "300", ""},     {CurrencyType::Gold, 5000, "icon_gold", "5000", ""},
      {CurrencyType::Blue, 40, "icon_blue", "40", ""},     {CurrencyType::Purple, 7, "icon_purple", "7", ""},
      {CurrencyType::IAP, 980, "", "980", ""},             {static_cast<CurrencyType>(42), -3, "", "-3", ""},
  };
  for (const auto& c : cases) {
    price->SetPrice(c.currency, c.price);
    EXPECT_EQ(price->IconShown(), c.icon) << static_cast<int>(c.currency);
    EXPECT_EQ(price->AmountShown(), c.amount) << static_cast<int>(c.currency);
    EXPECT_EQ(price->KeyShown(), c.key) << static_cast<int>(c.currency);
    // The icon object itself must be switched off when there is no icon, not just left without a
    // name.
    auto* icon = price->object().transform().Find("Icon")->owner();
    EXPECT_EQ(icon->IsActiveSelf(), !c.icon.empty()) << static_cast<int>(c.currency);
  }
}

// Stock has three meanings here: -1 shows no count and leaves the button clickable, 0 is sold out
// and blocks it, and a positive number is shown as the remaining count. One button takes the cases
// in order, so each must undo what the one before it left.
TEST_F(QKWidgetsTest, PurchaseButtonShowsFreeSoldOutAndRemainingCounts) {
  auto* button = qk_widgets::MakePurchaseButton("Buy", ui.Find("UI/Canvas"), {0, 0});
  struct Case {
    CurrencyType currency;
    int price;
    int stock;
    std::string amount;
    std::string key;
    std::string stockKey;
    std::string stockCount;
    bool clickable;
  };
  const std::vector<Case> cases = {
      {CurrencyType::Gem, 0, -1, "", "K-P5HX", "", "", true},
      {CurrencyType::Gem, 50, -1, "50", "", "", "", true},
      {CurrencyType::Gold, 0, -1, "0", "", "", "", true},  // only a gem price of 0 is free
      {CurrencyType::Gem, 50, 0, "", "K-C0BO", "", "", false},
      {CurrencyType::Gem, 0, 0, "", "K-C0BO", "", "", false},  // sold out wins over free
      {CurrencyType::Ads, 0, 0, "", "K-C0BO", "", "", false},
      {CurrencyType::Ads, 0, 3, "", "K-RHFY", "K-4WJ2", "3", true},
      {CurrencyType::Gem, 100, 1, "100", "", "K-YQ8A", "1", true},
      // Sold out before, in stock again now: the button comes back.
      {CurrencyType::Gem, 100, 2, "100", "", "K-YQ8A", "2", true},
      {CurrencyType::Gem, 100, -1, "100", "", "", "", true},
  };
  // Both labels are watched because a case fills either the amount or the key text, and the
  // disabled colour has to reach both.
  auto* amount = button->object().transform().Find("Price/Amount")->owner()->GetComponent<engine::Label>();
  auto* keyText = button->object().transform().Find("Price/KeyText")->owner()->GetComponent<engine::Label>();
  for (const auto& c : cases) {
    button->SetPrice(c.currency, c.price, c.stock);
    const std::string what = std::to_string(static_cast<int>(c.currency)) + "/" + std::to_string(c.price) + "/" +
                             std::to_string(c.stock);
    EXPECT_EQ(button->Price()->AmountShown(), c.amount) << what;
    EXPECT_EQ(button->Price()->KeyShown(), c.key) << what;
    EXPECT_EQ(button->StockKeyShown(), c.stockKey) << what;
    EXPECT_EQ(button->StockCountShown(), c.stockCount) << what;
    EXPECT_EQ(button->IsClickable(), c.clickable) << what;
    // Comparing against stock == 0 tests both directions: the colour must be set when sold out and
    // taken off again afterwards, as when Ads goes from stock 0 to stock 3.
    EXPECT_EQ(amount->color() == PurchaseButton::DisabledTextColor, c.stock == 0) << what;
    EXPECT_EQ(keyText->color() == PurchaseButton::DisabledTextColor, c.stock == 0) << what;
  }
}

// The first tap, with stock 1, is counted. After the stock drops to 0 the same tap must leave the
// count at 1.
TEST_F(QKWidgetsTest, PurchaseButtonTapsReachItsStreamOnlyWhileInStock) {
  auto* button = qk_widgets::MakePurchaseButton("Buy", ui.Find("UI/Canvas"), {0, 0});
  int taps = 0;
  button->OnClickedButton().Subscribe([&](engine::Unit) { ++taps; }).AddTo(button);
  button->SetPrice(CurrencyType::Gem, 10, 1);
  ui.Click(&button->object());
  EXPECT_EQ(taps, 1);
  button->SetPrice(CurrencyType::Gem, 10, 0);
  ui.Click(&button->object());
  EXPECT_EQ(taps, 1);
}

TEST_F(QKWidgetsTest, ConfirmDialogDecidesByItsButtonsAndVibratesOnEach) {
  struct Case {
    bool canPurchase;
    std::string button;  // what the user taps
    // Empty means the dialog closes without deciding, which must stay distinct from a decision of
    // false.
    std::optional<bool> decision;
  };
  const std::vector<Case> cases = {
      {true, "Body/PurchaseButton", true},
      {false, "Body/CannotPurchase/CheckCoinButton", false},
      {true, "Body/CloseButton", std::nullopt},
  };
  // Each round loads a new dialog, which works because the round before waited for its own to
  // close.
  for (const auto& c : cases) {
    auto* dialog = Load<QKShopConfirmDialog>();
    ASSERT_NE(dialog, nullptr);
    std::vector<bool> decisions;
    dialog->OnDecidedAsObservable().Subscribe([&](bool d) { decisions.push_back(d); }).AddTo(dialog);
    proto::ShopEmote emote;
    emote.set_name("emote.wave");
    emote.set_currency("gem");
    emote.set_price(150);
    dialog->ShowEmote(emote, c.canPurchase);
    RunFrames(30);
    EXPECT_EQ(dialog->Name()->Key(), "emote.wave");
    EXPECT_EQ(dialog->Price()->AmountShown(), "150");
    EXPECT_EQ(dialog->Price()->IconShown(), "icon_gem");
    EXPECT_EQ(Part(dialog, "Body/PurchaseButton")->IsActiveSelf(), c.canPurchase);
    EXPECT_EQ(Part(dialog, "Body/CannotPurchase")->IsActiveSelf(), !c.canPurchase);
    // The fake is shared by the three rounds and keeps its earlier calls, so the tap is measured
    // as a difference from the count just before it.
    const auto before = vibration->Calls().size();
    ui.Click(Part(dialog, c.button));
    EXPECT_TRUE(Closed(dialog)) << c.button;
    // This is an ASSERT because the next check calls back(), which is undefined on an empty list.
    ASSERT_EQ(vibration->Calls().size(), before + 1) << c.button;
    EXPECT_EQ(vibration->Calls().back(), VibrationType::Selection);
    if (c.decision) {
      // Comparing the whole list also catches a decision published twice.
      EXPECT_EQ(decisions, std::vector<bool>{*c.decision}) << c.button;
    } else {
      EXPECT_TRUE(decisions.empty()) << c.button;
    }
  }
}

// Runs once without the package group, leaving by the close button with no decision, and once with
// it, leaving by the package button with exactly one true.
TEST_F(QKWidgetsTest, DescriptionDialogShowsThePackageOnlyWhenAskedAndItsButtonDecides) {
  for (bool showPackage : {false, true}) {
    auto* dialog = Load<ShopDescriptionDialog>();
    ASSERT_NE(dialog, nullptr);
    std::vector<bool> decisions;
    dialog->OnDecidedAsObservable().Subscribe([&](bool d) { decisions.push_back(d); }).AddTo(dialog);
    std::string longText;
    // Sixty lines are meant to need far more height than the area may take, so the height check
    // below meets the cap and not the text's own height.
    for (int i = 0; i < 60; ++i) longText += "A long description line.\n";
    dialog->Show("Starter pack", longText, showPackage);
    RunFrames(30);
    EXPECT_EQ(dialog->TitleLabel()->text(), "Starter pack");
    EXPECT_EQ(dialog->Description()->Message()->text(), longText);
    EXPECT_EQ(dialog->PackageGroup()->IsActiveSelf(), showPackage);
    // The description's area grows to its cap and scrolls the rest.
    EXPECT_NEAR(Rect(&dialog->Description()->object()).sizeDelta().y, dialog->Description()->MaxHeight(), 0.5f);
    if (showPackage) {
      ui.Click(Part(dialog, "Body/Package/PackageButton"));
      EXPECT_TRUE(Closed(dialog));
      EXPECT_EQ(decisions, std::vector<bool>{true});
    } else {
      ui.Click(Part(dialog, "Body/CloseButton"));
      EXPECT_TRUE(Closed(dialog));
      EXPECT_TRUE(decisions.empty());
    }
  }
}

TEST_F(QKWidgetsTest, OpenShopDialogShowsTheShopOnItsFirstTab) {
  auto opening = QKShopDialog::OpenShopDialog(ServiceLocator::Get<DialogService>(), "gem", {});
  auto* shop = Await(opening);
  ASSERT_NE(shop, nullptr);
  RunFrames(30);
  // FirstTabType is what was asked for and CurrentTabType is what Show copied from it. Both being
  // "gem" shows that the tab was set before the dialog was shown.
  EXPECT_EQ(shop->FirstTabType, "gem");
  EXPECT_EQ(shop->CurrentTabType(), "gem");
  EXPECT_TRUE(shop->IsShowing());
  // One shop at a time: a second open while it shows yields none.
  auto again = QKShopDialog::OpenShopDialog(ServiceLocator::Get<DialogService>(), "avatar", {});
  EXPECT_EQ(Await(again), nullptr);
  ui.Click(Part(shop, "Body/CloseButton"));
  EXPECT_TRUE(Closed(shop));
}

// The leading # is optional and the digits may be of either case. Six digits give full alpha:
// "#FFB300" reads as FF = 255, B3 = 179, 00 = 0, with alpha 255.
TEST(HtmlColorTest, ReadsSixOrEightHexDigitsAndRefusesTheRest) {
  EXPECT_EQ(ParseHtmlColor("#FFB300"), engine::Color8(255, 179, 0, 255).ToColor());
  EXPECT_EQ(ParseHtmlColor("2aa7e0"), engine::Color8(42, 167, 224, 255).ToColor());
  // With eight digits the last pair is the alpha: 80 in hex is 128.
  EXPECT_EQ(ParseHtmlColor("#B8F2FF80"), engine::Color8(184, 242, 255, 128).ToColor());
  // These cover wrong lengths (three, five and seven digits), a right length with letters that are
  // not hex, a colour name, a blank inside and a doubled #.
  for (const char* bad : {"", "#", "#FFF", "#FFB30", "#FFB3000", "#GGHHII", "red", "#FF B300", "##FFB300"}) {
    EXPECT_FALSE(ParseHtmlColor(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace hv::testing
