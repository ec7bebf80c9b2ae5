/*
 * Fills the dialog's parts from a price and a can-purchase answer the caller has already worked
 * out, then turns a button tap into one decision followed by closing. BuildTemplate makes the
 * parts and hands them over through SetParts. Show reaches them through refs it tests first, so a
 * part that is absent is skipped, and it sets them before DecisionDialog::Show runs.
 */
#include "Core/QuarryKnights/Widgets/QKShopConfirmDialog.h"

#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"

#include "Core/Services/Widgets/ButtonVibration.h"

#include "View/UI/DialogTemplates.h"

namespace hv {

void QKShopConfirmDialog::ShowEmote(const proto::ShopEmote& shopEmote, bool canPurchase) {
  Show(shopEmote.name(), CurrencyTypeExtensions::ToCurrencyType(shopEmote.currency()), shopEmote.price(), canPurchase);
}

void QKShopConfirmDialog::Show(const std::string& nameKey, CurrencyType currencyType, std::int32_t price,
                               bool canPurchase) {
  if (auto* name = name_.Get()) name->SetKey(nameKey);
  if (auto* p = price_.Get()) p->SetPrice(currencyType, price);
  if (auto* b = purchaseButton_.Get()) b->object().SetActive(canPurchase);
  // One flag drives both this group and the purchase button in opposite directions, so the two are
  // not offered together.
  if (auto* group = cannotPurchaseGroup_.Get()) group->SetActive(!canPurchase);
  DecisionDialog::Show();
}

void QKShopConfirmDialog::OnStart() {
  DecisionDialog::OnStart();
  // The dialog's own buttons: their listeners live as long as the dialog.
  if (auto* b = purchaseButton_.Get()) b->onClick.AddListener([this] { Decide(true); });
  if (auto* b = checkCoinButton_.Get()) b->onClick.AddListener([this] { Decide(false); });
}

void QKShopConfirmDialog::Decide(bool purchase) {
  // Only the first decision counts: a second tap while the dialog is closing must not publish
  // another.
  if (Decided()) return;
  OnDecided(purchase);
  Close();
}

engine::SceneObject* QKShopConfirmDialog::BuildTemplate(engine::SceneObject* parent) {
  using namespace dialog_templates;
  return BuildDialog<QKShopConfirmDialog>(parent, "QKShopConfirmDialog", [](QKShopConfirmDialog& d, engine::SceneObject& body) {
    auto* name = qk_widgets::MakeLocalizedLabel("Name", &body, {0, 120});
    auto* price = qk_widgets::MakePriceText("Price", &body, {0, 40});
    // The notice and the check-coin button are children of this group, so the single SetActive in
    // Show switches both.
    auto* cannot = MakeRect("CannotPurchase", &body);
    qk_widgets::MakeLabel("Notice", cannot, {0, -40})
        ->object().AddComponent<LocalizedText>()->SetKey("SHOP_NOT_ENOUGH_GEMS");
    auto* checkCoin = qk_widgets::MakeLocalizedButton("CheckCoinButton", cannot, {0, -120}, "SHOP_GET_GEMS");
    auto* purchase = qk_widgets::MakeLocalizedButton("PurchaseButton", &body, {0, -120}, "SHOP_BUY");
    auto* close = MakeCloseButton(body);
    for (auto* button : {purchase, checkCoin, close}) button->object().AddComponent<ButtonVibration>();
    d.SetParts(name, price, purchase, cannot, checkCoin);
    d.SetCloseButton(close);
  });
}

}  // namespace hv
