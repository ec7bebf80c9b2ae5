#pragma once
// PresentBoxView: the present box's list: one PresentBoxCell per present not yet
// received, the empty notice when the server holds none, and the claim stream (a cell's
// get button). PresentBoxDialog: its dialog. Main thread only.

#include "Core/Services/Widgets/LoadingImage.h"
#include "View/UI/Dialog.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include "qk-present.pb.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hv {

class PresentBoxCell : public engine::Behaviour {
 public:
  const proto::Present& Present() const { return present_; }
  LoadingImage* GetLoadingImage() const { return loading_.Get(); }
  // Claimable (get button on) or received (its label, the button off).
  void OnReceived(bool received);
  bool IsReceived() const { return received_; }
  bool IsGetButtonInteractable() const;
  engine::Observable<PresentBoxCell*> OnGetClicked() const { return get_.AsObservable(); }
  engine::Task<void> SetupAsync(proto::Present present);

  void SetParts(engine::Image* icon, engine::Label* title, engine::Label* reason, engine::Label* expire,
                engine::Button* getButton, engine::Label* getLabel, engine::Label* receivedLabel, LoadingImage* loading);

 protected:
  void OnStart() override;

 private:
  proto::Present present_;
  engine::Ref<engine::Image> icon_;
  engine::Ref<engine::Label> title_, reason_, expire_, getLabel_, receivedLabel_;
  engine::Ref<engine::Button> getButton_;
  engine::Ref<LoadingImage> loading_;
  bool received_ = false;
  engine::Subject<PresentBoxCell*> get_;
};

class PresentBoxView : public engine::Behaviour {
 public:
  struct Parts {
    engine::SceneObject* list = nullptr;
    engine::SceneObject* emptyNotice = nullptr;
    engine::SceneObject* tapHint = nullptr;
    LoadingImage* loadingImage = nullptr;
  };
  void SetParts(const Parts& parts) { parts_ = parts; }

  LoadingImage* GetLoadingImage() const { return parts_.loadingImage; }
  engine::Observable<std::pair<std::int32_t, PresentBoxCell*>> OnReceivedObservable() const {
    return received_.AsObservable();
  }
  engine::Task<void> SetupSpecialRewardCells(proto::PresentListResponse response);
  // While the opening tutorial runs (`isTutorial`), the tap hint stands on the first
  // unclaimed cell.
  void SetupTutorial(bool isTutorial);
  std::vector<PresentBoxCell*> Cells() const;
  bool IsEmptyNoticeShown() const { return parts_.emptyNotice && parts_.emptyNotice->IsActiveSelf(); }

 private:
  void PlaceTapHint();

  Parts parts_;
  std::vector<engine::Ref<PresentBoxCell>> cells_;
  bool tutorial_ = false;
  std::size_t tutorialStep_ = 0;
  engine::Subject<std::pair<std::int32_t, PresentBoxCell*>> received_;
};

class PresentBoxDialog : public Dialog {};

}  // namespace hv
