#pragma once
// UserManager: holds the local avatar still while the area is being built, so that
// it cannot fall through a floor that is not there yet. Not in the "Tutorial" scene,
// whose own flow places the avatar.
//
//   b.AddComponentFound<hv::UserManager>();   // takes the actor and the area builder
//
// Main thread only.

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace engine {
class CharacterActor;
}

namespace hv {

class AreaBuilderBase;

class UserManager : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr const char* TutorialSceneName = "Tutorial";

  HV_INJECT(engine::CharacterActor, AreaBuilderBase)
  void Constructor(engine::CharacterActor* characterActor, AreaBuilderBase* areaBuilder);
  void Construct(engine::CharacterActor* characterActor, AreaBuilderBase* areaBuilder) {
    Constructor(characterActor, areaBuilder);
  }

  // Kinematic until the build completes (or this component goes).
  engine::Task<void> LockPlayer();

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::CharacterActor> characterActor_;
  engine::Ref<AreaBuilderBase> areaBuilder_;
};

}  // namespace hv
