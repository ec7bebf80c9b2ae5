/*
 * Builds and runs the shop's small dialogs: the purchase confirmation, the reward notice, the
 * package frame and the advertisement invitation. Where a template is built here, it makes the
 * widgets and hands them over through SetParts; OnStart then adds the button listeners, and Show
 * fills in the content before the base class puts the dialog on the screen. The parts are kept as
 * Refs and tested before use, so a part that is absent or gone is skipped. The buttons wired here
 * end in Close, and the confirmation publishes its decision just before that.
 */
#include "Core/Shops/Shop/ShopDialogs.h"

#include "Core/Records/Constants/CurrencyType.h"
#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "View/UI/DialogTemplates.h"

namespace hv {

namespace {

// The vibration service only if it is running.
void Vibrate(IVibrationService* vibration) {
  if (vibration) vibration->Vibrate(VibrationType::Selection);
}

}  // namespace

/* CONFIRMATION */

void ShopConfirmDialog::SetParts(engine::Label* name, PriceText* price, engine::Button* purchase,
                                 engine::Button* checkGems, engine::SceneObject* cannotPurchaseGroup) {
  name_ = name;
  price_ = price;
  purchase_ = purchase;
  checkGems_ = checkGems;
  cannotPurchaseGroup_ = cannotPurchaseGroup;
}

// The texts and groups are set before the base Show, so the dialog never appears with the values
// of an earlier item.
void ShopConfirmDialog::Show(const ShopItemData& item, bool canPurchase) {
  if (auto* name = name_.Get()) {
    // A coin pack has its own name getter; the other types use the item's general name.
    name->SetText(item.type == ShopItemData::Type::Coin ? item.GetCoinName() : item.GetName());
  }
  if (auto* price = price_.Get()) price->SetPrice(CurrencyTypeExtensions::ToCurrencyType(item.currency), item.price);
  // The buy button and the cannot-purchase group are set to opposite states at each call. With
  // canPurchase false the player sees the notice and the button to the gems, and a dialog shown
  // again does not keep its former answer.
  if (auto* b = purchase_.Get()) b->object().SetActive(canPurchase);
  if (auto* group = cannotPurchaseGroup_.Get()) group->SetActive(!canPurchase);
  DecisionDialog::Show();
}

std::string ShopConfirmDialog::NameShown() const { return name_ ? name_->text() : std::string(); }

bool ShopConfirmDialog::IsPurchaseButtonShown() const {
  return purchase_ && purchase_->object().IsActiveSelf();
}

void ShopConfirmDialog::OnStart() {
  DecisionDialog::OnStart();
  // Both buttons end in Decide: true stands for the purchase, false for the wish to get gems.
  if (auto* b = purchase_.Get()) b->onClick.AddListener([this] { Decide(true); });
  if (auto* b = checkGems_.Get()) b->onClick.AddListener([this] { Decide(false); });
}

void ShopConfirmDialog::OnCloseButtonClicked(engine::Unit unit) {
  Vibrate(vibration_);
  DecisionDialog::OnCloseButtonClicked(unit);
}

void ShopConfirmDialog::Decide(bool purchase) {
  // A further tap after the decision stops here, so it neither vibrates nor publishes again.
  if (Decided()) return;
  Vibrate(vibration_);
  // Published before Close, because a subscription bound to the dialog ends with it.
  OnDecided(purchase);
  Close();
}

engine::SceneObject* ShopConfirmDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<ShopConfirmDialog>(parent, "ShopConfirmDialog", [](ShopConfirmDialog& d, engine::SceneObject& body) {
    auto* name = qk_widgets::MakeLabel("Name", &body, {0, 120});
    auto* price = qk_widgets::MakePriceText("Price", &body, {0, 40});
    // The notice and the gem button share this parent, so Show switches both with one SetActive.
    auto* cannot = MakeRect("CannotPurchase", &body);
    qk_widgets::MakeLabel("Notice", cannot, {0, -40})
        ->object().AddComponent<LocalizedText>()->SetKey("SHOP_NOT_ENOUGH_GEMS");
    auto* checkGems = qk_widgets::MakeLocalizedButton("CheckGemsButton", cannot, {0, -120}, "SHOP_GET_GEMS");
    // Given the same offset as the gem button; that works because Show lets only one of the two be
    // seen.
    auto* purchase = qk_widgets::MakeLocalizedButton("ConfirmPurchaseButton", &body, {0, -120}, "SHOP_BUY");
    d.SetParts(name, price, purchase, checkGems, cannot);
    d.SetCloseButton(MakeCloseButton(body));
  });
}

/* REWARD */

void ReceiveRewardDialog::SetParts(engine::Label* amount, engine::Image* icon, engine::Button* ok) {
  amount_ = amount;
  icon_ = icon;
  ok_ = ok;
}

void ReceiveRewardDialog::Show(std::int32_t amount, CoinType coinType) {
  if (auto* label = amount_.Get()) label->SetText(std::to_string(amount));
  if (auto* icon = icon_.Get()) {
    // A kind without a sprite leaves the icon as it is.
    if (auto it = coinSprites.find(coinType); it != coinSprites.end() && it->second) icon->SetSprite(it->second);
  }
  DecisionDialog::Show();
}

std::string ReceiveRewardDialog::AmountShown() const { return amount_ ? amount_->text() : std::string(); }

void ReceiveRewardDialog::OnStart() {
  DecisionDialog::OnStart();
  if (auto* b = ok_.Get()) {
    b->onClick.AddListener([this] {
      // The OK button publishes no decision of its own; it only closes the dialog, and does
      // nothing once one has been made.
      if (Decided()) return;
      Vibrate(vibration_);
      Close();
    });
  }
}

engine::SceneObject* ReceiveRewardDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<ReceiveRewardDialog>(parent, "ReceiveRewardDialog",
                                          [](ReceiveRewardDialog& d, engine::SceneObject& body) {
                                            qk_widgets::MakeLabel("Title", &body, {0, 130})
                                                ->object().AddComponent<LocalizedText>()->SetKey("SHOP_REWARD");
                                            auto* iconObject = MakeRect("Icon", &body);
                                            Rect(iconObject).SetSizeDelta({64, 64});
                                            Rect(iconObject).SetAnchoredPosition({-80, 40});
                                            auto* icon = iconObject->AddComponent<engine::Image>();
                                            auto* amount = qk_widgets::MakeLabel("Amount", &body, {40, 40}, {200, 60});
                                            auto* ok = qk_widgets::MakeLocalizedButton("OkButton", &body, {0, -120},
                                                                                       "COMMON_OK");
                                            d.SetParts(amount, icon, ok);
                                            d.SetCloseButton(MakeCloseButton(body));
                                          });
}

/* PACKAGE FRAME */

void ShopPackageDialog::Show(Param param) {
  // Stored before the base Show, so code that acts when the dialog shows already finds
  // CurrentParam filled.
  param_ = std::move(param);
  Dialog::Show();
}

void ShopPackageDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = close_.Get()) {
    b->onClick.AddListener([this] {
      Vibrate(vibration_);
      Close();
    });
  }
}

/* ADVERTISEMENT INVITATION */

void ShowAdDialog::OnStart() {
  Dialog::OnStart();
  // The dialog itself only closes on this tap; playing an advertisement is left to listeners added
  // through WatchAdsButton.
  if (auto* b = watchAds_.Get()) b->onClick.AddListener([this] { Close(); });
}

engine::SceneObject* ShowAdDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<ShowAdDialog>(parent, "ShowAdDialog", [](ShowAdDialog& d, engine::SceneObject& body) {
    auto* description = qk_widgets::MakeLabel("Description", &body, {0, 60}, {540, 120});
    d.SetParts(description, qk_widgets::MakeLocalizedButton("WatchAdsButton", &body, {0, -120}, "SHOP_WATCH"));
  });
}

}  // namespace hv
