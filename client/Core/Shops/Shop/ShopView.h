#pragma once
// ShopView: the avatar shop screen. It shows the selected lineup group in the list
// style of its display type (icon, list, cell or grid), the preview panel with the
// preview avatar on which skins, items and emotes are tried on, the selected item's
// name, price and purchase button, and the gem wallet label; it turns taps into
// streams for the shop presenter and makes no decisions. ShopTab: one tab of its bar.
//
//   view->ShowLineup(group);                          // the group's style, rebuilt
//   view->SetSelected(group.info.display_type, item); // name, price, buttons
//   co_await view->SetPreviewSkin(address);
//
// The tab bar feeds OnTabSelected; the grid style's cell taps feed OnHomeCellClicked
// (a grid cell names the tab it opens by its id). Main thread only.

#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/Services/Widgets/LoadingImage.h"
#include "Core/QuarryKnights/Widgets/PurchaseButton.h"
#include "Core/Shops/Shop/List/ShopListStyles.h"
#include "Core/Shops/Shop/ShopPreviewAvatar.h"
#include "View/UI/Dialog.h"
#include "View/UI/FitBodyToCanvas.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Toggle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class ShopCustomizeDialog;
class ShopPackageDialog;
class UserRepositorySlot;

class ShopTab : public engine::Behaviour {
 public:
  engine::Color onTextColor{1.f, 1.f, 1.f, 1.f};
  engine::Color offTextColor{0.25f, 0.25f, 0.25f, 1.f};

  void Setup(const std::string& name);
  void SetToggleIsOn(bool isOn);
  // Shows on or off without publishing (the shop marks the tab it opened).
  void Mark(bool isOn);
  bool IsOn() const { return isOn_; }
  engine::Observable<bool> OnToggleValueChanged() const { return changed_.AsObservable(); }

  void SetParts(engine::Button* button, engine::Label* label, engine::Image* homeIcon, engine::Image* background);

 protected:
  void OnStart() override;

 private:
  void Paint();

  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Label> label_;
  engine::Ref<engine::Image> homeIcon_;
  engine::Ref<engine::Image> background_;
  engine::Subject<bool> changed_;
  bool isOn_ = false;
};

// Gives `list` the cells of `portraitCell` while `fit` is upright and those it was set
// up with otherwise: a place cannot change a list's cells.
void UsePortraitCells(FitBodyToCanvas& fit, ShopListControllerBase& list, engine::SceneObject* portraitCell);

// Puts the user's stored voxel cubes on a preview in the voxel base skin (the shops'
// previews show the user as they are; none without a user). Throws when the stored
// description is not JSON.
void ApplyStoredCubes(OnlinePlayerCustomize& customize, const UserRepositorySlot* users);

class ShopView : public engine::Behaviour {
 public:
  static constexpr const char* PurchasedKey = "K-50O1";
  static constexpr const char* VoxelBaseSkin = "common::skin::Skin::avatar-novim_base";
  // How long a preview skin may take before the preview counts as failed.
  static constexpr double PreviewTimeoutSeconds = 10.0;

  struct Parts {
    ShopIconStyleListController* iconStyle = nullptr;
    EasyFadeUIView* iconStyleUIView = nullptr;
    ShopListStyleListController* listStyle = nullptr;
    EasyFadeUIView* listStyleUIView = nullptr;
    ShopCellStyleListController* cellStyle = nullptr;
    EasyFadeUIView* cellStyleUIView = nullptr;
    ShopIconStyleListController* gridStyle = nullptr;
    EasyFadeUIView* gridStyleUIView = nullptr;
    EasyFadeUIView* previewUIView = nullptr;
    engine::SceneObject* previewImage = nullptr;
    ShopRotateCharacterView* rotateCharacterView = nullptr;
    ShopPreviewAvatar* previewAvatar = nullptr;
    engine::Label* nameText = nullptr;
    engine::Label* purchasedMessage = nullptr;
    engine::Label* walletText = nullptr;
    PurchaseButton* purchaseButton = nullptr;
    engine::Button* customizeButton = nullptr;
    engine::Button* infoButton = nullptr;
    engine::Button* coinDescriptionButton = nullptr;
    engine::SceneObject* coinDescriptionGroup = nullptr;
    engine::Button* adsEditButton = nullptr;
    engine::Button* backButton = nullptr;
    LoadingImage* loadingImage = nullptr;
    engine::SceneObject* tabBar = nullptr;
    engine::SceneObject* tabHeaderParent = nullptr;
  };

  /* STREAMS */
  engine::Observable<engine::Unit> OnEnabledAgain() const { return enabledAgain_.AsObservable(); }
  engine::Observable<int> OnTabSelected() const { return tabSelected_.AsObservable(); }
  engine::Observable<ShopCellDataPtr> OnCellSelected() const { return cellSelected_.AsObservable(); }
  engine::Observable<engine::Unit> OnPurchaseButtonClicked() const { return purchase_.AsObservable(); }
  engine::Observable<ShopCellDataPtr> OnCellPurchaseButtonClicked() const;
  engine::Observable<engine::Unit> OnCustomizeButtonClicked() const { return customize_.AsObservable(); }
  engine::Observable<engine::Unit> OnInfoButtonClicked() const { return info_.AsObservable(); }
  engine::Observable<ShopCellDataPtr> OnCellInfoButtonClicked() const;
  engine::Observable<engine::Unit> OnCoinDescriptionButtonClicked() const { return coinDescription_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickedAdsEditButton() const { return adsEdit_.AsObservable(); }
  engine::Observable<ShopCellDataPtr> OnHomeCellClicked() const { return homeCell_.AsObservable(); }
  engine::Observable<engine::Unit> OnBackButtonClicked() const { return back_.AsObservable(); }

  /* SCREEN */
  // `purchasedMessage`: the text over a bought item's price.
  void Setup(const std::string& purchasedMessage);
  // Where the cells of every list style and the tab header fetch icons and texts.
  void SetCellSource(std::shared_ptr<IShopCellSource> source);
  const std::shared_ptr<IShopCellSource>& CellSource() const { return cellSource_; }
  // The server's time in milliseconds, which the preview's emote records are stamped with.
  void SetServerClock(std::function<std::int64_t()> clock);
  // Whose stored cubes the voxel base skin's preview wears.
  void SetUsers(const UserRepositorySlot* users) { users_ = users; }
  void SetActiveLoadingImage(bool active);
  // The tab bar: one tab per lineup group but "home", tapping one selects its index.
  // `caption` gives a tab's shown name from its group type; none: the type itself.
  void SetupTabs(const std::vector<ShopLineupGroup>& groups,
                 const std::function<std::string(const std::string& type)>& caption = {});
  void MarkTab(int index);
  // The header cell of tab `index`: the item at index − 1 of `lineupGroup`.
  void SetupTabButtons(const ShopLineupGroup& lineupGroup, int index);
  void ShowLineup(const ShopLineupGroup& lineupGroup);
  void SetWalletText(std::int32_t amount);
  void SetSelected(const std::string& displayType, const ShopItemData& item);
  void SetPurchased();
  void SetPreviewVisible(bool visible);
  void SetAdsEditButtonVisible(bool visible);
  void SetCoinDescriptionVisible(bool visible);
  void BackToHome() { back_.OnNext(); }

  /* PREVIEW */
  void StartPreviewLoading();
  void EndPreviewLoading();
  engine::Task<void> SetPreviewSkin(std::string skinAddress);
  engine::Task<void> SetPreviewItem(std::shared_ptr<ItemEquipData> itemEquipData, engine::CancellationToken ct);
  engine::Task<void> RemovePreviewItem(std::string itemAddress);
  engine::Task<void> PlayPreviewEmote(std::string emoteId);
  engine::Task<void> StopPreviewEmote();
  // Shows the loaded placement dialog for the item tried on, the preview moved over it.
  void ShowCustomizeDialog(ShopCustomizeDialog& dialog, std::shared_ptr<ItemEquipData> itemEquipData);
  void ShowPackageDialog(ShopPackageDialog& dialog, ShopItemData item);

  /* READ-OUTS (tests, captures) */
  const Parts& GetParts() const { return parts_; }
  std::string ShownStyle() const;
  bool IsPurchaseButtonShown() const;
  bool IsPurchasedMessageShown() const;
  bool IsCustomizeButtonShown() const;
  bool IsInfoButtonShown() const;
  std::string WalletText() const;
  std::string NameText() const;
  int HeaderCellCount() const;
  std::int32_t EmoteCounter() const { return emoteCounter_; }

  void SetParts(const Parts& parts);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;

 private:
  // An emote record's stamp: far enough in the past to play at once.
  std::int64_t Tms() const;
  // The selected item's name from the cell source, when its record has none.
  engine::Task<void> ShowNameAsync(ShopItemData item);

  Parts parts_;
  bool isSetUp_ = false;  // the lineup is shown: the spinner stays down
  engine::Ref<engine::SceneObject> root_;
  std::vector<engine::Ref<ShopTab>> tabs_;
  std::vector<int> tabIndexes_;
  std::int32_t emoteCounter_ = 0;
  std::shared_ptr<IShopCellSource> cellSource_;
  std::string namedItemId_;  // the item whose name the preview's label shows
  std::function<std::int64_t()> serverClock_;
  const UserRepositorySlot* users_ = nullptr;
  bool isFirst_ = true;
  engine::Subject<engine::Unit> enabledAgain_;
  engine::Subject<int> tabSelected_;
  engine::Subject<ShopCellDataPtr> cellSelected_;
  engine::Subject<engine::Unit> purchase_, customize_, info_, coinDescription_, adsEdit_, back_;
  engine::Subject<ShopCellDataPtr> homeCell_;
};

}  // namespace hv
