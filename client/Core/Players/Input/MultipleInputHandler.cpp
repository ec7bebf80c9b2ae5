/*
 * Routes each query to the source that fits the current input type, looked up anew on every call,
 * so a change of type in the settings takes effect at the next query. The touch and desktop
 * sources are owned here and made in OnCreate; the VR source is a component held by reference.
 * Before creation, or without settings, queries give false, 0 or zero.
 */
#include "Core/Players/Input/MultipleInputHandler.h"

namespace hv {

void MultipleInputHandler::OnCreate() {
  mobile_ = std::make_unique<MobileInputHandlerForMultiple>();
  pc_ = std::make_unique<PCInputHandlerForMultiple>();
  // Construct passes the dialog service on only if the desktop source exists already; this line
  // covers Construct having run first, so either order works.
  pc_->SetDialogs(dialogs_);
  mobile_->Initialize();
  pc_->Initialize();
}

void MultipleInputHandler::SetPCVRInputHandler(PCVRInputHandlerForMultiple* source) {
  // Passing null removes the VR source.
  pcVRInputHandlerForMultiple_ = engine::Ref<PCVRInputHandlerForMultiple>(source);
  if (source) source->Initialize();
}

std::vector<IInputHandler*> MultipleInputHandler::GetCurrentInputHandler() const {
  if (!settings_) return {};
  return GetInputHandler(settings_->CurrentInputHandlerType());
}

// The returned pointers are borrowed and must not be deleted or kept beyond the sources. Each case
// yields at most one source, but the callers loop, so a case may return several.
std::vector<IInputHandler*> MultipleInputHandler::GetInputHandler(InputHandlerType type) const {
  switch (type) {
    case InputHandlerType::PCCursor:
    case InputHandlerType::PCDrag:
    case InputHandlerType::PCHybrid:
      if (pc_) return {pc_.get()};
      return {};
    case InputHandlerType::PCVRLeftHandController:
      if (auto* vr = pcVRInputHandlerForMultiple_.Get()) return {vr};
      return {};
    case InputHandlerType::Mobile:
      if (mobile_) return {mobile_.get()};
      return {};
  }
  return {};
}

bool MultipleInputHandler::GetBool(std::string_view actionName) {
  for (auto* h : GetCurrentInputHandler()) {
    if (h->GetBool(actionName)) return true;
  }
  return false;
}

float MultipleInputHandler::GetFloat(std::string_view actionName) {
  for (auto* h : GetCurrentInputHandler()) {
    if (const float v = h->GetFloat(actionName); v != 0.f) return v;
  }
  return 0.f;
}

engine::Vector2 MultipleInputHandler::GetVector2(std::string_view actionName) {
  for (auto* h : GetCurrentInputHandler()) {
    // A vector below the threshold is dropped, so the caller gets exact zero instead of slight
    // drift.
    if (const auto v = h->GetVector2(actionName); v.squaredLength() >= kInputVectorEpsilon) return v;
  }
  return {};
}

}  // namespace hv
