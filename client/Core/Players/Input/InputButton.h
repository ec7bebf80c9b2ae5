#pragma once
// InputButton: an on-screen touch button that the mobile input source reads by its
// action name. Pressed from pointer down to pointer up; disabling releases it.
//
//   auto* jump = obj->AddComponent<hv::InputButton>();
//   jump->SetActionName("Jump");
//   jump->OnPointerDownAsObservable().Subscribe([](auto&) { ... }).AddTo(this);
//
// Main thread only.

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/UI/UIEvents.h"

#include <string>

namespace hv {

class InputButton : public engine::Behaviour, public engine::PointerDownReceiver, public engine::PointerUpReceiver {
 public:
  const std::string& ActionName() const { return actionName_; }
  void SetActionName(std::string name) { actionName_ = std::move(name); }
  bool ButtonValue() const { return value_; }

  engine::Observable<engine::PointerEventData> OnPointerDownAsObservable() const { return onPointerDown_.AsObservable(); }
  engine::Observable<engine::PointerEventData> OnPointerUpAsObservable() const { return onPointerUp_.AsObservable(); }

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  void OnDisable() override { value_ = false; }

 private:
  std::string actionName_;
  bool value_ = false;
  engine::Subject<engine::PointerEventData> onPointerDown_;
  engine::Subject<engine::PointerEventData> onPointerUp_;
};

}  // namespace hv
