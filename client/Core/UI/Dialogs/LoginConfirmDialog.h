#pragma once
// The confirmation of a login link ("mobile-auth") and its confirmation notice. Neither
// closes on a touch outside it, and neither sends anything to the server. Approving is
// raised (LoginConfirmFlow opens the notice, then closes the confirmation); the
// notice's main button opens its address in the browser when its type is "open_url",
// and closes it in every case.
// Both give the selection vibration after showing and after closing.
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

class LoginConfirmDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  void SetParts(engine::Button* defaultCloseButton, engine::Button* approvalButton, engine::Button* disapprovalButton) {
    defaultCloseButton_ = defaultCloseButton;
    approvalButton_ = approvalButton;
    disapprovalButton_ = disapprovalButton;
  }
  void Show() override;
  void Close() override;
  // Each press of the approval button.
  engine::Observable<engine::Unit> OnApproveAsObservable() const { return approve_.AsObservable(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> defaultCloseButton_;
  engine::Ref<engine::Button> approvalButton_;
  engine::Ref<engine::Button> disapprovalButton_;
  engine::Subject<engine::Unit> approve_;
  IVibrationService* vibration_ = nullptr;
};

class LoginConfirmedDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  static constexpr const char* OpenUrlType = "open_url";

  void SetParts(engine::Button* defaultCloseButton, engine::Button* mainButton) {
    defaultCloseButton_ = defaultCloseButton;
    mainButton_ = mainButton;
  }
  /* AUTHORED */
  std::string mainButtonType;
  std::string teamSelectUrl;

  void SetApiResponse() {}
  void Show() override;
  void Close() override;

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> defaultCloseButton_;
  engine::Ref<engine::Button> mainButton_;
  IVibrationService* vibration_ = nullptr;
};

}  // namespace hv
