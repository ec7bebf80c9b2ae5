/*
 * Turns the primary pointer's press and release into taps and publishes the object hit. The timer
 * runs in OnUpdate while the pointer is held, and the raycast is made only on the release.
 */
#include "Core/UI/PlayerStatus/PlayerStatusUIEventHandler.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/UIEvents.h"

namespace hv {

void PlayerStatusUIEventHandler::OnUpdate() {
  const engine::Pointer pointer = engine::Input::primaryPointer();
  if (pointer.button.down) {
    clickTimer_ = 0;
  } else if (pointer.button.held) {
    // The press frame itself adds nothing. At 30 frames a second, six held frames make about 0.2
    // s.
    clickTimer_ += static_cast<float>(engine::Time::deltaTime());
  } else if (pointer.button.up && clickTimer_ <= TapSeconds) {
    if (engine::SceneObject* target = FindTarget()) raycastTargetSubject_.OnNext(target);
  }
}

engine::SceneObject* PlayerStatusUIEventHandler::FindTarget() const {
  const engine::Pointer pointer = engine::Input::primaryPointer();
  const auto hits = engine::UIEvents::Current().RaycastAll(pointer.position);
  const int uiLayer = engine::Layers::NameToLayer(UiLayerName);
  const engine::SceneObject* camera = cameraButton_.Get();
  const engine::RaycastResult* candidate = nullptr;
  for (const auto& hit : hits) {
    if (!hit.object || hit.object == camera) continue;
    // An interface hit anywhere in the list cancels the tap, even after a candidate was found.
    // Without a UI layer the check is skipped.
    if (uiLayer >= 0 && hit.object->layer() == uiLayer) return nullptr;  // the tap went to the screen's interface
    // Screen hits carry no distance: a later hit wins unless it lies deeper.
    if (!candidate || hit.depth >= candidate->depth) candidate = &hit;
  }
  return candidate ? candidate->object : nullptr;
}

}  // namespace hv
