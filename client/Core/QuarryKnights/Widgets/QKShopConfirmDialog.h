#pragma once
// QKShopConfirmDialog: confirms a purchase paid in gems. It shows the item's localised
// name and its price, and either the purchase button or, when the balance does not
// reach, the cannot-purchase group with the check-coin button (to the gem shop).
//
//   auto load = dialogs->LoadDialogAsync<hv::QKShopConfirmDialog>(nullptr, ct);
//   auto* confirm = co_await load;
//   confirm->OnDecidedAsObservable().Subscribe([](bool buy) { ... });   // true: buy; false: to the gem shop
//   confirm->ShowEmote(emote, gems >= emote.price());
//
// Both buttons vibrate (selection, ButtonVibration on each), decide and close; the
// close button vibrates and closes without a decision. Main thread only.

#include "Core/Records/Constants/CurrencyType.h"
#include "Core/QuarryKnights/Widgets/PriceText.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DecisionDialog.h"

#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include "qk-shop-emote.pb.h"

#include <cstdint>
#include <string>

namespace hv {

class QKShopConfirmDialog : public DecisionDialog {
 public:
  void ShowEmote(const proto::ShopEmote& shopEmote, bool canPurchase);
  void Show(const std::string& nameKey, CurrencyType currencyType, std::int32_t price, bool canPurchase);
  using DecisionDialog::Show;

  /* TEMPLATE PARTS */
  void SetParts(LocalizedText* name, PriceText* price, engine::Button* purchaseButton,
                engine::SceneObject* cannotPurchaseGroup, engine::Button* checkCoinButton) {
    name_ = name;
    price_ = price;
    purchaseButton_ = purchaseButton;
    cannotPurchaseGroup_ = cannotPurchaseGroup;
    checkCoinButton_ = checkCoinButton;
  }
  LocalizedText* Name() const { return name_.Get(); }
  PriceText* Price() const { return price_.Get(); }

  // The template the app registers as "QKShopConfirmDialog".
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnStart() override;

 private:
  void Decide(bool purchase);

  engine::Ref<LocalizedText> name_;
  engine::Ref<PriceText> price_;
  engine::Ref<engine::Button> purchaseButton_;
  engine::Ref<engine::SceneObject> cannotPurchaseGroup_;
  engine::Ref<engine::Button> checkCoinButton_;
};

}  // namespace hv
