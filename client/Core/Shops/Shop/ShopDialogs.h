#pragma once
// The avatar shop's small dialogs: ShopConfirmDialog (confirms a purchase in gems, or
// says the gems do not suffice), ReceiveRewardDialog (the amount and kind of a reward
// just received), ShopPackageDialog (the frame of a package's contents) and
// ShowAdDialog (an invitation to watch an advertisement). Each is destroyed after it
// closes; a decision dialog publishes at most one decision.
//
//   auto* confirm = co_await dialogs->LoadDialogAsync<hv::ShopConfirmDialog>(nullptr, ct);
//   confirm->OnDecidedAsObservable().Subscribe([](bool buy) { ... }).AddTo(confirm);
//   confirm->Show(item, gems >= item.price);
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Records/Constants/WalletData.h"
#include "Core/Shops/Shop/ShopItemData.h"
#include "Core/UI/Customize/CustomizeRotateCharacterView.h"
#include "Core/QuarryKnights/Widgets/PriceText.h"
#include "View/UI/DecisionDialog.h"
#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <map>
#include <memory>

namespace hv {

class ShopConfirmDialog : public DecisionDialog, public engine::Injectable {
 public:
  HV_INJECT(OptionalAppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void Show(const ShopItemData& item, bool canPurchase);
  using DecisionDialog::Show;

  std::string NameShown() const;
  bool IsPurchaseButtonShown() const;

  void SetParts(engine::Label* name, PriceText* price, engine::Button* purchase, engine::Button* checkGems,
                engine::SceneObject* cannotPurchaseGroup);
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnStart() override;
  void OnCloseButtonClicked(engine::Unit unit) override;

 private:
  void Decide(bool purchase);

  engine::Ref<engine::Label> name_;
  engine::Ref<PriceText> price_;
  engine::Ref<engine::Button> purchase_;
  engine::Ref<engine::Button> checkGems_;
  engine::Ref<engine::SceneObject> cannotPurchaseGroup_;
  IVibrationService* vibration_ = nullptr;
};

class ReceiveRewardDialog : public DecisionDialog, public engine::Injectable {
 public:
  HV_INJECT(OptionalAppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void Show(std::int32_t amount, CoinType coinType);
  using DecisionDialog::Show;

  std::string AmountShown() const;
  // The coin sprite table (CoinSpriteData): none for a kind without a sprite.
  std::map<CoinType, std::shared_ptr<engine::Sprite>> coinSprites;

  void SetParts(engine::Label* amount, engine::Image* icon, engine::Button* ok);
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Label> amount_;
  engine::Ref<engine::Image> icon_;
  engine::Ref<engine::Button> ok_;
  IVibrationService* vibration_ = nullptr;
};

class ShopPackageDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(OptionalAppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  struct Param {
    ShopItemData packageData;
    engine::Ref<ShopRotateCharacterView> shopRotateCharacterView;
  };

  void Show(Param param);
  using Dialog::Show;
  const Param& CurrentParam() const { return param_; }
  // Publishes the item, showing or not.
  void Select(const ShopItemData& item) { selected_.OnNext(item); }
  engine::Observable<ShopItemData> OnCellSelected() const { return selected_.AsObservable(); }

  void SetCloseButton(engine::Button* close) { close_ = close; }

 protected:
  void OnStart() override;

 private:
  Param param_;
  engine::Ref<engine::Button> close_;
  engine::Subject<ShopItemData> selected_;
  IVibrationService* vibration_ = nullptr;
};

class ShowAdDialog : public Dialog {
 public:
  engine::Button* WatchAdsButton() const { return watchAds_.Get(); }
  void SetData(const ShopItemData::AdStatus&) {}
  void SetParts(engine::Label* description, engine::Button* watchAds) {
    description_ = description;
    watchAds_ = watchAds;
  }
  static engine::SceneObject* BuildTemplate(engine::SceneObject* parent);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Label> description_;
  engine::Ref<engine::Button> watchAds_;
};

}  // namespace hv
