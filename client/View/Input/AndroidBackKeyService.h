#pragma once
// AndroidBackKeyService: watches the back key (Escape) every frame and publishes each
// press on its subject, where dialogs and scene scripts subscribe with a priority.
//
//   auto* keys = hv::ServiceLocator::Get<hv::AndroidBackKeyService>();
//   keys->OnAndroidBackKeyDown().Subscribe([this](engine::Unit) { Close(); }, order).AddTo(this);
//
// The watch runs on the frame loop that was current when the service was made.

#include "Base/ServiceLocator.h"
#include "View/Input/AndroidBackKeySubject.h"

#include "engine/Reactive/Disposable.h"

namespace hv {

class AndroidBackKeyService final : public Service<AndroidBackKeyService> {
 public:
  AndroidBackKeyService();
  ~AndroidBackKeyService() override;

  AndroidBackKeySubject& OnAndroidBackKeyDown() { return onAndroidBackKeyDown_; }
  IAndroidBackKeyObservable& OnAndroidBackKeyDownAsObservable() { return onAndroidBackKeyDown_; }

 private:
  AndroidBackKeySubject onAndroidBackKeyDown_;
  engine::Disposable disposable_;
};

}  // namespace hv
