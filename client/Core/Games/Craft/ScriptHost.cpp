/*
 * Keeps the references a script would use and empties the handlers when the host goes. Setup fills
 * the references in one call; until it has given an effect table, GetEffect finds nothing.
 */
#include "Core/Games/Craft/ScriptHost.h"

namespace hv {

void ScriptHost::Setup(engine::CharacterActor* localCharacterActor, engine::RigCamera* novimCamera,
                       engine::Transform* novimParent, MultipleInputHandler* multipleInputHandler,
                       std::shared_ptr<const EffectMasterData> effectMasterData) {
  localCharacterActor_ = localCharacterActor;
  novimCamera_ = novimCamera;
  novimParent_ = novimParent;
  multipleInputHandler_ = multipleInputHandler;
  effectMasterData_ = std::move(effectMasterData);
}

std::optional<std::string> ScriptHost::GetEffect(std::string_view effectId) const {
  if (!effectMasterData_) return std::nullopt;
  return effectMasterData_->GetEffectPrefab(effectId);
}

void ScriptHost::OnDestroy() {
  // The script's handler runs before the clearing, which would otherwise empty it unheard.
  Run(onDestroy);
  ClearHandlers();
  engine::Behaviour::OnDestroy();
}

// Emptying a handler also frees what it captured. Each chain holds one handler type, as the
// emptied function is copied leftwards; a new handler must be added here too.
void ScriptHost::ClearHandlers() {
  onCreate = onFixedStep = onLateUpdate = onQuit = onDestroy = onDisable = onEnable = nullptr;
  onFocus = onPause = nullptr;
  onCollisionBegin = onCollisionEnd = onCollisionStep = nullptr;
  onImmediateGui = onPointerDown = onPointerDrag = onPointerEnter = onPointerExit = onPointerOver = onPointerUp = nullptr;
  onTriggerBegin = onTriggerEnd = onTriggerStep = nullptr;
  onValidate = onReset = onStart = onUpdate = nullptr;
}

}  // namespace hv
