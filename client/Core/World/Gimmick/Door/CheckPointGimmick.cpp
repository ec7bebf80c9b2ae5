/*
 * Gives the checkpoint a spawn point of its own and hands it to the spawner when a character
 * enters. Initialize has to run first: until then spawnPoint_ is empty and a touch changes
 * nothing.
 */
#include "Core/World/Gimmick/Door/CheckPointGimmick.h"

#include "Core/World/Area/PlayerSpawner.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void CheckPointGimmick::Initialize() {
  if (!playerSpawner_) throw engine::InvalidOperationException("A checkpoint needs the area's player spawner");
  PlayerSpawnPoint* point = nullptr;
  if (template_) {
    engine::SceneObject* copy = engine::Instantiate(template_.Get(), &object());
    point = copy->GetComponent<PlayerSpawnPoint>();
    if (!point) {
      // The copy already hangs under this object, so it is removed before the throw; otherwise a
      // failed Initialize would leave it in the scene.
      engine::DestroyNow(copy);
      throw engine::InvalidOperationException("The spawn-point template has no PlayerSpawnPoint");
    }
  } else {
    point = engine::SceneObject::Create("PlayerSpawnPoint", &object())->AddComponent<PlayerSpawnPoint>();
  }
  point->Construct(playerSpawner_);
  point->SetSpawnPoint(std::string(IPlayerSpawner::CheckPointKeyword), transform());
  spawnPoint_ = engine::Ref<PlayerSpawnPoint>(point);
}

void CheckPointGimmick::ProcessEnterAction(ICharacterActor& /*actor*/) {
  if (playerSpawner_ && spawnPoint_) playerSpawner_->SetLastCheckPoint(spawnPoint_.Get());
}

}  // namespace hv
