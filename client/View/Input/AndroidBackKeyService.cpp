#include "View/Input/AndroidBackKeyService.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Input/Input.h"
#include "engine/Reactive/Observable.h"

namespace hv {

AndroidBackKeyService::AndroidBackKeyService() {
  disposable_ = engine::Observables::EveryUpdate().Subscribe([this](int64_t) {
    if (!engine::Input::BackKeyDown()) return;
    // A failing receiver must not end the watch for every later press.
    try {
      onAndroidBackKeyDown_.OnNext();
    } catch (...) {
      engine::Debug::LogError("back-key receiver failed: {}", engine::DescribeException(std::current_exception()));
    }
  });
}

// The app never ends the watch; a service replaced in tests must not be called afterwards.
AndroidBackKeyService::~AndroidBackKeyService() { disposable_.Dispose(); }

}  // namespace hv
