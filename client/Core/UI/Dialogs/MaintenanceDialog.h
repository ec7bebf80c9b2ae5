#pragma once
// MaintenanceDialog: the maintenance notice with its two labels; its close button and the app
// coming back to the foreground (from the official account page, say) close it, and
// closing publishes on OnCloseSubject first.
//
// Main thread only.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

class MaintenanceDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  /* TEMPLATE PARTS */
  void SetParts(engine::Button* closeButton, engine::Button* viewOfficialAccountButton, engine::Label* titleText,
                engine::Label* maintenanceText) {
    closeButton_ = closeButton;
    viewOfficialAccountButton_ = viewOfficialAccountButton;
    titleText_ = titleText;
    maintenanceText_ = maintenanceText;
  }
  // The official social-media account page (a setting of the app).
  std::string officialAccountUrl;

  void SetTitleText(const std::string& text);
  void SetMaintenanceText(const std::string& text);
  engine::Observable<engine::Unit> OnCloseSubject() const { return onCloseSubject_.AsObservable(); }

  void Show() override;
  void Close() override;

 protected:
  void OnStart() override;
  void OnFocus(bool focused) override;

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Button> viewOfficialAccountButton_;
  engine::Ref<engine::Label> titleText_;
  engine::Ref<engine::Label> maintenanceText_;
  engine::Subject<engine::Unit> onCloseSubject_;
  bool closing_ = false;
  IVibrationService* vibration_ = nullptr;
};

}  // namespace hv
