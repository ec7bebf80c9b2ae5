/*
 * Adds tap feedback to clicks on the chosen selectable's object, falling back to the selectable
 * beside it.
 */
#include "Core/Services/Widgets/TapSoundEffect.h"

#include "View/UI/TapFeedback.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/PointerEventTrigger.h"

namespace hv {

void TapSoundEffect::OnStart() {
  if (!selectable_) selectable_ = object().GetComponent<engine::Selectable>();
  engine::Selectable* selectable = selectable_.Get();
  if (!selectable) return;
  auto* trigger = engine::PointerEventTrigger::GetOrAdd(selectable->object());
  // Tied to this component, because the trigger may sit on another object and outlive it.
  trigger->onPointerClick.AddListener([](engine::PointerEventData&) { TapFeedback::Play(); }).AddTo(this);
}

}  // namespace hv
