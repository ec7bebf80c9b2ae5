#pragma once
// ShopPresenter: the avatar shop's presenter, the entry point of the shop dialog's
// scope. It fills the view from the model, selects tabs and cells with the try-on on
// the preview avatar, opens the info, package, placement and coin dialogs, and runs
// the purchases in gems and the gem reward of a watched advertisement.
//
//   builder.AddEntryPoint<hv::ShopPresenter>();   // ShopLifetimeScope
//
// Tab selections queue (one at a time), a cell selection arriving while one runs is
// dropped; a preview that fails releases its guard and ends the loading state. What a
// purchase changes outside the shop (gems, owned avatars and emotes, the avatar worn)
// is applied even when the shop has closed meanwhile; only the view updates are
// skipped. Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Services/Ads/WatchAdsService.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Shops/Shop/ShopCellSource.h"
#include "Core/Shops/Shop/ShopModel.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"
#include "Core/QuarryKnights/Widgets/ShopDialog.h"
#include "Core/Shops/Shop/ShopView.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/EntryPoints.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv {

class EmoteCellControllerBase;
class ShopCustomizeDialog;
class LocalPlayerCustomize;

// What the shop takes from the scene it opens in; either may be absent.
struct ShopSceneParts {
  engine::Ref<EmoteCellControllerBase> emoteCellControllerBase;
  engine::Ref<LocalPlayerCustomize> localPlayerCustomize;
};

class ShopPresenter : public engine::IStartEntry, public engine::IScopeDisposable {
 public:
  // The app-wide services the shop drives; taps are silent and the preview's clock
  // stands at 0 without the player service or the server's time.
  struct Services {
    DialogService* dialogs = nullptr;
    ILocalizationService* texts = nullptr;
    QKUserDataService* user = nullptr;
    AvatarRepository* avatars = nullptr;
    QKPaymentService* payment = nullptr;
    ShopLineupService* lineup = nullptr;
    WatchAdsService* ads = nullptr;
    AVPlayerService* av = nullptr;
    IVibrationService* vibration = nullptr;
    IUnixtimeService* clock = nullptr;
    ShopCellSource::Services cells;
  };
  using Dependencies =
      engine::Deps<ShopModel, ShopView, ShopSceneParts, ShopDialog, AppService<DialogService>,
                   AppService<ILocalizationService>, AppService<QKUserDataService>, AppService<AvatarRepository>,
                   AppService<QKPaymentService>, AppService<ShopLineupService>, AppService<WatchAdsService>,
                   OptionalAppService<AVPlayerService>, OptionalAppService<IVibrationService>,
                   OptionalAppService<IUnixtimeService>, AppService<AvatarThumbnailService>,
                   AppService<EmoteResourceService>, AppService<LanguageService>, AppService<UserRepositorySlot>>;
  ShopPresenter(ShopModel* model, ShopView* view, ShopSceneParts* scene, ShopDialog* dialog, DialogService* dialogs,
                ILocalizationService* texts, QKUserDataService* user, AvatarRepository* avatars,
                QKPaymentService* payment, ShopLineupService* lineup, WatchAdsService* ads, AVPlayerService* av,
                IVibrationService* vibration, IUnixtimeService* clock, AvatarThumbnailService* thumbnails,
                EmoteResourceService* emotes, LanguageService* language, UserRepositorySlot* users);

  void Start() override;
  void Dispose() override;

  bool IsTabSelectable() const { return isTabSelectable_; }
  bool IsCellSelectable() const { return isCellSelectable_; }

  // A purchase settled by the server: what it changes outside the shop.
  static void ApplyPurchasedItem(AvatarRepository& avatars, const ShopItemData& data,
                                 const std::shared_ptr<ItemEquipData>& tryingOn, EmoteCellControllerBase* emotes,
                                 LocalPlayerCustomize* local);
  // The slot a bought item is worn in: the first empty of the first three, or none.
  static std::optional<int> FreeItemSlot(const std::vector<ItemEquipData>& worn);
  // The placement and package dialogs, loaded for `view` and shown by it; none when
  // the view has gone meanwhile.
  static engine::Task<ShopCustomizeDialog*> OpenCustomizeDialog(DialogService* dialogs, engine::Ref<ShopView> view,
                                                               std::shared_ptr<ItemEquipData> itemEquipData);
  static engine::Task<void> OpenPackageDialog(DialogService* dialogs, engine::Ref<ShopView> view, ShopItemData item);

 private:
  engine::Task<void> StartAsync();
  engine::Task<void> RestartAsync();
  void Subscribe();
  void ShowFirstTab();
  void OpenTab(const std::string& type);
  engine::Task<void> OnSelectTab(int index);
  engine::Task<void> OnSelectCell(ShopItemData itemData);
  engine::Task<void> PreviewCell(ShopItemData itemData, engine::CancellationToken ct);
  bool CheckIsEquippingItem(const std::string& itemAddress) const;
  void Tap() const;
  std::string Localized(std::string_view key, const engine::FormatParameters& parameters = {}) const;
  engine::Task<void> ResetPreview(engine::CancellationToken ct);
  void ShowCustomizeDialog();
  void OnInfoButtonClicked(ShopItemData itemData);
  engine::Task<void> ShowInfoDialog(ShopItemData itemData);
  std::string GetLocalizedDescriptionWithVariables(const ShopItemData& itemData) const;
  engine::Task<void> ShowCoinDescriptionDialog();

  /* PURCHASES */
  engine::Task<void> OnClickPurchaseButton(ShopItemData data);
  engine::Task<void> ShowPurchaseConfirmDialog(ShopItemData data);
  engine::Task<void> Purchase(ShopItemData data);
  engine::Task<void> ShowPurchaseCompleteDialog();
  engine::Task<void> PlayWalletAnimation(std::int32_t prevAmount, std::int32_t currentAmount);
  engine::Task<void> ShowWatchAdsDialog(ShopItemData data);
  engine::Task<void> WatchAds(ShopItemData data);
  engine::Task<void> ReceiveAdReward(ShopItemData data);
  engine::Task<void> ShowAdReceiveRewardDialog(std::int32_t amount, std::function<void()> onComplete);
  // The catalogue's own copy of an item (a cell carries a copy of its data).
  ShopItemData* FindItem(const std::string& id);

  bool isTabSelectable_ = true;
  bool isCellSelectable_ = true;
  engine::CancellationToken token_;
  engine::CompositeDisposable disposables_;
  engine::CompositeDisposable restart_;
  ShopModel* shopModel_;
  Services services_;
  UserRepositorySlot* users_;
  engine::Ref<ShopView> shopView_;
  engine::Ref<EmoteCellControllerBase> emoteCellControllerBase_;
  engine::Ref<LocalPlayerCustomize> localPlayerCustomize_;
  engine::Ref<ShopDialog> shopDialog_;
  // Alive while the presenter is: a coroutine tests it before touching the presenter
  // after a wait that its token does not end.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class ShopLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override;
};

}  // namespace hv
