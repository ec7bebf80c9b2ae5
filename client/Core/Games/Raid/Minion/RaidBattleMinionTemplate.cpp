/*
 * Assembles an inactive root with a character body, a child trigger capsule and the minion
 * component, which it returns for use as a clone source.
 */
#include "Core/Games/Raid/Minion/RaidBattleMinionTemplate.h"

#include "Core/Games/Raid/Minion/RaidBattleMinion.h"

#include "engine/Physics/CharacterActor.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

namespace hv {

RaidBattleMinion* BuildMinionTemplate(engine::SceneObject* parent) {
  auto* root = engine::SceneObject::Create("MinionTemplate", parent);
  root->SetActive(false);
  root->AddComponent<engine::CharacterActor>();
  auto* damage = engine::SceneObject::Create("DamageReceiveCollider", root);
  auto* capsule = damage->AddComponent<engine::CapsuleCollider>();
  capsule->SetTrigger(true);
  capsule->SetRadius(0.4f);
  capsule->SetHeight(1.6f);
  // A centre at half the height puts the capsule's lower end at its object's origin: 0.8 - 1.6 / 2
  // = 0.
  capsule->SetCenter({0, 0.8f, 0});
  return root->AddComponent<RaidBattleMinion>();
}

}  // namespace hv
