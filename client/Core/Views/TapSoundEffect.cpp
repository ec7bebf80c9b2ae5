/*
 * Gives a selectable control the tap feedback on each pointer click, through an event trigger on
 * the control's object.
 */
#include "Core/Views/TapSoundEffect.h"

#include "Core/Views/TapFeedback.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void TapSoundEffect::OnStart() {
  if (!selectable_) selectable_ = object().GetComponent<engine::Selectable>();
  engine::Selectable* selectable = selectable_.Get();
  if (!selectable) return;
  auto* trigger = engine::PointerEventTrigger::GetOrAdd(selectable->object());
  // Kept so that OnDestroy can take the listener off the same trigger, if that still exists.
  trigger_ = trigger;
  listener_ = trigger->onPointerClick.AddListener([](engine::PointerEventData&) { TapFeedback::Play(); });
}

void TapSoundEffect::OnDestroy() {
  if (auto* trigger = trigger_.Get(); trigger && listener_) trigger->onPointerClick.RemoveListener(listener_);
}

}  // namespace hv
