/*
 * Declares views that sit between the presenters and the rows on screen. The worker and gacha
 * cells each publish a pointer to themselves, and their view republishes it, so a presenter
 * subscribes once to the view and keeps receiving taps after the rows are replaced. Emote rows
 * have no cell component and publish shared data instead. SetParts belongs before the component
 * starts, where buttons are wired, and SetTextSource before ShowLineup, which translates names as
 * it builds the rows.
 */
#pragma once
// The fortress game's shop screens' views: QKEmoteView (emote shop), QKWorkerShopView
// with QKWorkerShopCell (worker shop), QKGachaView with QKGachaCell (gacha), and their
// dialogs. The views show what they are told and publish the taps; the presenters in
// Presenters/QuarryKnights decide. Lineups are short: their cells are made afresh by
// each ShowLineup. Main thread only.

#include "Core/Services/Widgets/LoadingImage.h"
#include "Core/QuarryKnights/Widgets/PurchaseButton.h"
#include "View/UI/Dialog.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include "qk-gacha.pb.h"
#include "qk-shop-emote.pb.h"
#include "qk-shop-worker.pb.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

// The texts the screens show for the names the server sends (localisation keys), handed
// over by their presenters; without one a name shows as it came.
using QKTextSource = std::function<std::string(const std::string& key)>;

/* EMOTE SHOP */

struct QKEmoteCellData {
  // Taken by value and moved, so the cell has its own copy of the emote, independent of the
  // response it came from.
  explicit QKEmoteCellData(proto::ShopEmote e) : emote(std::move(e)) {}
  proto::ShopEmote emote;
  // Kept by SetSelected, which sets the row's marker separately; writing this field alone changes
  // nothing on screen.
  bool isSelected = false;
};

class QKEmoteView : public engine::Behaviour {
 public:
  // Plain pointers that the view does not own. Any of them may be null: the view's methods check
  // before use and skip what is missing.
  struct Parts {
    engine::SceneObject* list = nullptr;
    engine::Label* nameText = nullptr;
    PurchaseButton* purchaseButton = nullptr;
    engine::Label* purchasedMessage = nullptr;
    engine::Label* walletText = nullptr;
    LoadingImage* loadingImage = nullptr;
    engine::SceneObject* previewImage = nullptr;
  };
  void SetParts(const Parts& parts) { parts_ = parts; }
  const Parts& GetParts() const { return parts_; }

  // Names already on screen keep their text; the new source applies from the next ShowLineup or
  // SetSelected.
  void SetTextSource(QKTextSource texts) { texts_ = std::move(texts); }
  // The shared pointer stays valid after the lineup is replaced, but by then it is no longer one
  // of Cells().
  engine::Observable<std::shared_ptr<QKEmoteCellData>> OnCellSelected() const { return selected_.AsObservable(); }
  // Carries no emote, so the subscriber has to know which one is selected.
  engine::Observable<engine::Unit> OnPurchaseButtonClicked() const { return purchase_.AsObservable(); }
  void SetActiveLoadingImage(bool active);
  void ShowLineup(const proto::ShopEmoteListResponse& response);
  void SetWalletText(std::int32_t amount);
  void SetSelected(const proto::ShopEmote& emote);
  void SetPurchased();

  // A reference to the live vector: the next ShowLineup empties and refills it, so copy it to keep
  // the old lineup.
  const std::vector<std::shared_ptr<QKEmoteCellData>>& Cells() const { return cells_; }
  std::string WalletText() const { return parts_.walletText ? parts_.walletText->text() : std::string(); }
  bool IsPurchaseButtonShown() const {
    // Reads the button's own active flag, the one SetSelected and SetPurchased switch.
    return parts_.purchaseButton && parts_.purchaseButton->object().IsActiveSelf();
  }

 protected:
  void OnStart() override;

 private:
  Parts parts_;
  std::vector<std::shared_ptr<QKEmoteCellData>> cells_;
  QKTextSource texts_;
  engine::Subject<std::shared_ptr<QKEmoteCellData>> selected_;
  engine::Subject<engine::Unit> purchase_;
};

class QKEmoteDialog : public Dialog {};

/* WORKER SHOP */

class QKWorkerShopCell : public engine::Behaviour {
 public:
  // Empty until SetData has run.
  const std::string& Id() const { return CurrentInfo.workerid(); }
  // Writing to it directly does not update the row; call ReloadData afterwards to show the change.
  proto::ShopWorker CurrentInfo;
  LoadingImage* GetLoadingImage() const { return loading_.Get(); }
  void SetTextSource(QKTextSource texts) { texts_ = std::move(texts); }
  void SetData(const proto::ShopWorker& worker);
  void ReloadData() { SetData(CurrentInfo); }
  bool HasData() const { return hasData_; }
  bool IsPurchaseClickable() const { return purchase_ && purchase_->IsClickable(); }

  // The pointer is valid only while the row exists. The next ShowLineup destroys the rows, so code
  // that waits before using the cell should hold it in a Ref.
  engine::Observable<QKWorkerShopCell*> OnInfo() const { return info_.AsObservable(); }
  engine::Observable<QKWorkerShopCell*> OnPurchase() const { return purchaseClicked_.AsObservable(); }

  void SetParts(engine::Label* name, PurchaseButton* purchase, engine::Button* info, LoadingImage* loading);

 protected:
  void OnStart() override;

 private:
  // The parts are held as Refs, which give null once the object is destroyed, so the methods check
  // each before use.
  engine::Ref<engine::Label> name_;
  engine::Ref<PurchaseButton> purchase_;
  engine::Ref<engine::Button> infoButton_;
  engine::Ref<LoadingImage> loading_;
  QKTextSource texts_;
  // Set by the first SetData and never cleared; taps are published only while it is true.
  bool hasData_ = false;
  engine::Subject<QKWorkerShopCell*> info_;
  engine::Subject<QKWorkerShopCell*> purchaseClicked_;
};

class QKWorkerShopView : public engine::Behaviour {
 public:
  struct Parts {
    engine::SceneObject* list = nullptr;
    engine::Label* walletText = nullptr;
    LoadingImage* loadingImage = nullptr;
  };
  void SetParts(const Parts& parts) { parts_ = parts; }

  // Each cell receives the source when its row is built, so setting it later leaves existing rows
  // with the old one.
  void SetTextSource(QKTextSource texts) { texts_ = std::move(texts); }
  engine::Observable<QKWorkerShopCell*> onInfoButtonClicked() const { return info_.AsObservable(); }
  engine::Observable<QKWorkerShopCell*> onPurchaseButtonClicked() const { return purchase_.AsObservable(); }
  void SetActiveLoadingImage(bool active);
  void ShowLineup(const proto::ShopWorkerListResponse& response);
  void SetWalletText(std::int32_t amount);
  std::string WalletText() const { return parts_.walletText ? parts_.walletText->text() : std::string(); }
  std::vector<QKWorkerShopCell*> Cells() const;

 private:
  Parts parts_;
  // Refs, because the rows own the cells and can be destroyed while this vector still lists them.
  std::vector<engine::Ref<QKWorkerShopCell>> cells_;
  QKTextSource texts_;
  engine::Subject<QKWorkerShopCell*> info_;
  engine::Subject<QKWorkerShopCell*> purchase_;
};

class QKWorkerShopDialog : public Dialog {};

/* GACHA */

class QKGachaCell : public engine::Behaviour {
 public:
  proto::GachaInfo CurrentInfo;
  bool HasData() const { return hasData_; }
  LoadingImage* GetLoadingImage() const { return loading_.Get(); }
  void SetTextSource(QKTextSource texts) { texts_ = std::move(texts); }
  void SetData(const proto::GachaInfo& info);
  // Shows the texts and price again from CurrentInfo. The gacha id is unchanged, so the icon is
  // not fetched again.
  void ReloadData() { SetData(CurrentInfo); }
  // Used for the fade-in and the fade-out alike, so the two together add 0.3 seconds to the time
  // the notice is held.
  static constexpr float kNoGemFadeSeconds = 0.15f;
  // Fades in the not-enough-gems notice, keeps it 2 seconds and fades it out; a new
  // call cuts a running one short.
  engine::Task<void> ShowNoGemView();
  // True from the start of the fade-in until the fade-out has ended, because the object stays
  // active throughout.
  bool IsNoGemViewShown() const { return noGem_ && noGem_->IsActiveSelf(); }
  std::string StockShown() const { return purchase_ ? purchase_->StockCountShown() : std::string(); }

  engine::Observable<QKGachaCell*> OnInfo() const { return info_.AsObservable(); }
  engine::Observable<QKGachaCell*> OnPurchase() const { return purchaseClicked_.AsObservable(); }

  void SetParts(engine::Label* title, PurchaseButton* purchase, engine::Button* info, LoadingImage* loading,
                engine::SceneObject* noGem, engine::Image* icon);

 protected:
  void OnStart() override;

 private:
  // The id is compared with CurrentInfo when the download ends, so a late texture cannot replace
  // another gacha's icon.
  engine::Task<void> LoadIconAsync(std::string gachaId, std::string url);

  engine::Ref<engine::Label> title_;
  engine::Ref<PurchaseButton> purchase_;
  engine::Ref<engine::Button> infoButton_;
  engine::Ref<LoadingImage> loading_;
  engine::Ref<engine::SceneObject> noGem_;
  engine::Ref<engine::Image> icon_;
  // Belongs to the latest ShowNoGemView call; replacing it is how a new call overtakes the one
  // before.
  engine::CancellationTokenSource noGemCts_;
  QKTextSource texts_;
  bool hasData_ = false;
  engine::Subject<QKGachaCell*> info_;
  engine::Subject<QKGachaCell*> purchaseClicked_;
};

class QKGachaView : public engine::Behaviour {
 public:
  struct Parts {
    engine::SceneObject* list = nullptr;
    engine::Label* walletText = nullptr;
    LoadingImage* loadingImage = nullptr;
  };
  void SetParts(const Parts& parts) { parts_ = parts; }

  void SetTextSource(QKTextSource texts) { texts_ = std::move(texts); }
  engine::Observable<QKGachaCell*> OnInfoButtonClicked() const { return info_.AsObservable(); }
  engine::Observable<QKGachaCell*> OnPurchaseButtonClicked() const { return purchase_.AsObservable(); }
  void SetActiveLoadingImage(bool active);
  void SetWalletText(std::int32_t amount);
  void ShowLineup(const proto::GachaListResponse& response);
  std::string WalletText() const { return parts_.walletText ? parts_.walletText->text() : std::string(); }
  std::vector<QKGachaCell*> Cells() const;

 private:
  Parts parts_;
  std::vector<engine::Ref<QKGachaCell>> cells_;
  QKTextSource texts_;
  // These belong to the view and not to a row, so subscriptions made here outlast each lineup.
  engine::Subject<QKGachaCell*> info_;
  engine::Subject<QKGachaCell*> purchase_;
};

class QKGachaDialog : public Dialog {};

}  // namespace hv
