#pragma once
// ApiErrorHandlerDialog: shown when a server request failed. The main button asks the
// caller to retry, the close button only closes; either one publishes the close event
// first. An outside touch does not close it.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"
#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/UI/Button.h"

namespace hv {

class ApiErrorHandlerDialog : public Dialog, public engine::Injectable {
 public:
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }
  engine::Observable<engine::Unit> OnCloseObservable() const { return closeSubject_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickedReRequestObservable() const { return reRequestSubject_.AsObservable(); }

  void Show() override;
  void Close() override;

  /* TEMPLATE PARTS */
  void SetDefaultCloseButton(engine::Button* button) { defaultCloseButton_ = button; }
  void SetMainButton(engine::Button* button) { mainButton_ = button; }

 protected:
  void OnStart() override;

 private:
  IVibrationService* vibration_ = nullptr;
  engine::Ref<engine::Button> defaultCloseButton_;
  engine::Ref<engine::Button> mainButton_;
  engine::Subject<engine::Unit> closeSubject_;
  engine::Subject<engine::Unit> reRequestSubject_;
};

}  // namespace hv
