#pragma once
// The fortress game's shop screens' presenters, each on its dialog and dying with it:
// QKEmotePresenter (the emote shop with its preview avatar), QKWorkerShopPresenter
// (workers for gems), QKGachaPresenter (draws for gems or a watched advertisement) and
// QKPresentBoxPresenter (opens the present box when the notifications ask for it).
//
//   dialog->object().AddComponent<hv::QKGachaPresenter>()->SetView(view);
//
// Each screen's busy flag keeps a second purchase or draw from starting while one is
// in flight. A purchase whose shop closes meanwhile still applies what it changes
// outside the shop (gems, workers, usable emotes); only the view updates are skipped.
// Main thread only.

#include "Core/Services/Reward/IPresentBoxDialog.h"
#include "Core/Shops/QuarryKnights/QKShopViews.h"
#include "Core/Shops/Shop/ShopPreviewAvatar.h"

#include "engine/Async/Task.h"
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

class QKEmotePresenter : public engine::Behaviour {
 public:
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

  engine::Ref<QKEmoteView> view_;
  engine::Ref<ShopPreviewAvatar> preview_;
  engine::Ref<EmoteCellControllerBase> emoteCellControllerBase_;
  std::int32_t emoteCounter_ = 0;
  bool isCellSelectable_ = true;
  QKEmoteModel model_;
};

class QKWorkerShopPresenter : public engine::Behaviour {
 public:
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

  engine::Ref<QKWorkerShopView> view_;
  bool isDrawing_ = false;
};

class QKGachaPresenter : public engine::Behaviour {
 public:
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

  engine::Ref<QKGachaView> view_;
  bool isDrawing_ = false;
};

// Opens the present box dialog for the notifications and the present button.
class QKPresentBoxPresenter final : public IPresentBoxDialog {
 public:
  void Open() override { OpenPresentBoxDialog().Forget(); }
  static engine::Task<void> OpenPresentBoxDialog();
};

// Shared by the shops: the completion dialog of a purchase and the failure dialog.
namespace qk_shop_dialogs {
engine::Task<void> ShowPurchaseCompleteDialog(engine::CancellationToken ct);
engine::Task<void> ShowFailedDialog(std::string title, engine::CancellationToken ct);
}  // namespace qk_shop_dialogs

}  // namespace hv
