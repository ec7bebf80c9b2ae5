#pragma once
// The sample world's gimmicks with a character actor of the physics engine, for the
// world tests: the area's importer and its collaborators, the world built from the
// generated model's node options, and a player walked by script at the fixed step.

#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>
#include <optional>

namespace engine {
class SceneObject;
}

namespace hv {
class CharacterBrain;
class GetItemHandler;
class GimmickImporter;
class KitCharacterActor;
class PlayerSpawner;
class SitInChair;
class WSClientReceiver;
class WSClientSender;

namespace testing {

// Walks the actor towards a target on the ground while the player's input is on.
class ScriptedWalker : public engine::Behaviour {
 public:
  std::optional<engine::Vector3> target;
  engine::Ref<CharacterBrain> brain;
  float speed = 3.f;

 protected:
  void OnFixedStep() override;
};

// One area scene: the importer with its collaborators, the sample world, the player.
struct Area {
  Area(std::shared_ptr<WSClientSender> sender, std::shared_ptr<WSClientReceiver> receiver);

  engine::SceneObject* Node(const char* name) const;
  // Puts the player at `from` and walks it to `to`, for at most `seconds`.
  void Walk(engine::Vector3 from, engine::Vector3 to, double seconds);

  engine::ReactiveProperty<bool> complete{false};
  GimmickImporter* importer = nullptr;
  PlayerSpawner* spawner = nullptr;
  GetItemHandler* itemHandler = nullptr;
  CharacterBrain* brain = nullptr;
  SitInChair* sit = nullptr;
  engine::SceneObject* world = nullptr;
  engine::SceneObject* player = nullptr;
  KitCharacterActor* actor = nullptr;
  ScriptedWalker* walker = nullptr;
};

}  // namespace testing
}  // namespace hv
