#pragma once
// The fortress game's shop screens' presenters, each on its dialog and dying with it:
// QKEmotePresenter (the emote shop with its preview avatar), QKWorkerShopPresenter
// (workers for gems), QKGachaPresenter (draws for gems or a watched advertisement) and
// QKPresentBoxPresenter (opens the present box when the notifications ask for it).
//
//   dialog->object().AddComponent<hv::QKGachaPresenter>()->SetView(view);
//   dialog->object().AddComponent<hv::QKShopDialogLifetimeScope>();   // last: injects them
//
// Each screen's busy flag keeps a second purchase or draw from starting while one is
// in flight. A purchase whose shop closes meanwhile still applies what it changes
// outside the shop (gems, workers, usable emotes); only the view updates are skipped.
// Main thread only.

#include "AV/ISoundEffectService.h"
#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/Ads/WatchAdsService.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/QuarryKnights/QKPaymentService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UserAssetService.h"
#include "Core/Services/Reward/IPresentBoxDialog.h"
#include "Core/Services/Reward/RewardService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"
#include "Core/Shops/QuarryKnights/QKShopViews.h"
#include "Core/Shops/Shop/ShopPreviewAvatar.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>
#include <string>

namespace hv {

class EmoteCellControllerBase;

class QKEmoteModel {
 public:
  std::optional<proto::ShopEmote> SelectedData;
};

class QKEmotePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  // The names show as sent without the localisation, the preview's clock stands at 0
  // without the server's time, and taps are silent without the player service.
  HV_INJECT(hv::AppService<DialogService>, hv::AppService<QKUserDataService>, hv::AppService<QKPaymentService>,
            hv::AppService<AvatarRepository>, hv::OptionalAppService<ILocalizationService>,
            hv::OptionalAppService<IUnixtimeService>, hv::OptionalAppService<AVPlayerService>,
            hv::AppService<UserRepositorySlot>)
  void Construct(DialogService* dialogs, QKUserDataService* user, QKPaymentService* payment,
                 AvatarRepository* avatars, ILocalizationService* texts, IUnixtimeService* clock,
                 AVPlayerService* av, UserRepositorySlot* users);
  void SetParts(QKEmoteView* view, ShopPreviewAvatar* preview) {
    view_ = view;
    preview_ = preview;
  }
  void Constructor(EmoteCellControllerBase* emoteCellControllerBase);
  bool IsCellSelectable() const { return isCellSelectable_; }
  std::int32_t EmoteCounter() const { return emoteCounter_; }
  const QKEmoteModel& Model() const { return model_; }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> StartAsync();
  engine::Task<void> OnSelectCell(proto::ShopEmote emote);
  engine::Task<void> SetPreviewSkin();
  engine::Task<void> PlayPreviewEmote(std::string emoteId);
  engine::Task<void> OnClickPurchaseButton(proto::ShopEmote data);
  engine::Task<void> Purchase(proto::ShopEmote data);
  engine::Task<void> ShowPurchaseCompleteDialog();
  engine::Task<void> PlayWalletAnimation(std::int32_t prevAmount, std::int32_t currentAmount);

  DialogService* dialogs_ = nullptr;
  QKUserDataService* user_ = nullptr;
  QKPaymentService* payment_ = nullptr;
  AvatarRepository* avatars_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  IUnixtimeService* clock_ = nullptr;
  AVPlayerService* av_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  engine::Ref<QKEmoteView> view_;
  engine::Ref<ShopPreviewAvatar> preview_;
  engine::Ref<EmoteCellControllerBase> emoteCellControllerBase_;
  std::int32_t emoteCounter_ = 0;
  bool isCellSelectable_ = true;
  QKEmoteModel model_;
};

class QKWorkerShopPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(hv::AppService<DialogService>, hv::AppService<QKUserDataService>, hv::AppService<QKPaymentService>,
            hv::AppService<ILocalizationService>)
  void Construct(DialogService* dialogs, QKUserDataService* user, QKPaymentService* payment,
                 ILocalizationService* texts);
  void SetView(QKWorkerShopView* view) { view_ = view; }
  bool IsDrawing() const { return isDrawing_; }
  // The worker rule: a price in gems, and strictly more gems than it (as the game has it).
  static bool CanPurchase(const proto::ShopWorker& worker, std::int32_t gems);

 protected:
  void OnStart() override;

 private:
  engine::Task<void> StartAsync();
  engine::Task<void> ShowInfoDialog();
  engine::Task<void> OnPurchaseButtonClicked(engine::Ref<QKWorkerShopCell> cell);
  engine::Task<void> Purchase(engine::Ref<QKWorkerShopCell> cell, std::string workerId);

  DialogService* dialogs_ = nullptr;
  QKUserDataService* user_ = nullptr;
  QKPaymentService* payment_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  engine::Ref<QKWorkerShopView> view_;
  bool isDrawing_ = false;
};

class QKGachaPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(hv::AppService<DialogService>, hv::AppService<QKUserDataService>, hv::AppService<QKGachaService>,
            hv::AppService<ILocalizationService>, hv::AppService<IWebViewManager>, hv::AppService<WatchAdsService>,
            hv::AppService<UserAssetService>, hv::AppService<RewardService>)
  void Construct(DialogService* dialogs, QKUserDataService* user, QKGachaService* gacha, ILocalizationService* texts,
                 IWebViewManager* webViews, WatchAdsService* ads, UserAssetService* assets, RewardService* rewards);
  void SetView(QKGachaView* view) { view_ = view; }
  bool IsDrawing() const { return isDrawing_; }

 protected:
  void OnStart() override;

 private:
  engine::Task<void> StartAsync();
  void OnInfoButtonClicked(QKGachaCell* cell);
  engine::Task<void> OnPurchaseButtonClicked(engine::Ref<QKGachaCell> cell);
  engine::Task<void> Draw(engine::Ref<QKGachaCell> cell);
  engine::Task<void> ShowRewardClaimFailedDialog(std::string message);

  DialogService* dialogs_ = nullptr;
  QKUserDataService* user_ = nullptr;
  QKGachaService* gacha_ = nullptr;
  ILocalizationService* texts_ = nullptr;
  IWebViewManager* webViews_ = nullptr;
  WatchAdsService* ads_ = nullptr;
  UserAssetService* assets_ = nullptr;
  RewardService* rewards_ = nullptr;
  engine::Ref<QKGachaView> view_;
  bool isDrawing_ = false;
};

// Opens the present box dialog for the notifications and the present button.
class QKPresentBoxPresenter final : public IPresentBoxDialog {
 public:
  using Dependencies = engine::Deps<hv::AppService<DialogService>>;
  explicit QKPresentBoxPresenter(DialogService* dialogs) : dialogs_(dialogs) {}
  void Open() override { OpenPresentBoxDialog(dialogs_).Forget(); }
  static engine::Task<void> OpenPresentBoxDialog(DialogService* dialogs);

 private:
  DialogService* dialogs_;
};

// The scope of the fortress game's shop dialogs: added last to the dialog's object, it
// injects the presenters under it.
class QKShopDialogLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

// Shared by the shops: the completion dialog of a purchase and the failure dialog.
namespace qk_shop_dialogs {
engine::Task<void> ShowPurchaseCompleteDialog(DialogService* dialogs, ILocalizationService* texts,
                                              engine::CancellationToken ct);
engine::Task<void> ShowFailedDialog(DialogService* dialogs, std::string title, engine::CancellationToken ct);
}  // namespace qk_shop_dialogs

}  // namespace hv
