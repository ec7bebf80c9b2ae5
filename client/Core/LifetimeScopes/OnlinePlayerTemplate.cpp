/*
 * Assembles the object that remote players are copied from: the root is deactivated before it gets
 * any component, then come the player's parts, the children they look for, and the scope. Child
 * names come from the constants of the component classes, so both sides stay in step when a name
 * changes.
 */
#include "Core/LifetimeScopes/OnlinePlayerTemplate.h"

#include "Core/LifetimeScopes/OnlinePlayerLifetimeScope.h"
#include "Core/Service/Avatar/Customize/OnlinePlayerAvatar.h"

#include "engine/Animation/Animator.h"

namespace hv {

engine::SceneObject* CreateOnlinePlayerTemplate(engine::SceneObject* parent,
                                                std::shared_ptr<RemoteMovementParameters> movement) {
  auto* root = engine::SceneObject::Create("OnlinePlayer", parent);
  // Inactive: nothing of the template runs, and each copy builds its scope when shown.
  root->SetActive(false);
  root->AddComponent<OnlinePlayerState>();
  root->AddComponent<OnlinePlayer>();
  root->AddComponent<OnlinePlayerAction>();
  root->AddComponent<OnlinePlayerAnimation>();
  root->AddComponent<OnlinePlayerStatusManager>();
  root->AddComponent<OnlinePlayerCube>();
  // Each copy dresses its avatar under the pivot.
  root->AddComponent<OnlinePlayerAvatar>();
  auto* pivot = engine::SceneObject::Create(OnlinePlayerState::kPivotName, root);
  pivot->AddComponent<engine::Animator>();
  // Switched off one by one, so they stay hidden in a copy after its root is activated.
  for (const char* hidden : {OnlinePlayer::kStatusUIName, OnlinePlayer::kGetItemEffectName,
                             OnlinePlayerStatusManager::kPoisonEffectName, OnlinePlayerStatusManager::kFireEffectName}) {
    engine::SceneObject::Create(hidden, root)->SetActive(false);
  }
  // Comes last, when the parts and children already exist. The parameters are handed over here, so
  // `movement` must not be used afterwards.
  root->AddComponent<OnlinePlayerLifetimeScope>()->SetMovementParameters(std::move(movement));
  return root;
}

}  // namespace hv
