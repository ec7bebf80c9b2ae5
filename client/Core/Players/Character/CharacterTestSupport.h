#pragma once
// Test support for the character states: a character on a flat physics floor whose
// actions come from a script instead of input, stepped one physics step per frame.
//
//   hv::testing::CharacterWorld world;
//   auto c = world.MakeCharacter("Player");
//   c.script->movement = {0, 1};
//   world.Steps(25);

#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Player/CharacterBrain.h"

#include "AV/SoundEffectServiceFake.h"
#include "AV/VibrationServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/Testing.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <functional>
#include <memory>
#include <string>

namespace hv::testing {

// Plays the brain's part: before each physics step it resets the flags of the step
// before, takes the scripted values, advances the record by the step and hands it
// to the brain. Enabled before the controller, so it runs first in each step.
class ScriptedActions : public engine::Behaviour {
 public:
  engine::Vector2 movement;
  bool jump = false, run = false, crouch = false, dash = false, jetPack = false, attack = false, dead = false,
       emote = false;
  // Runs before the values are taken, with the step's number (from 1).
  std::function<void(int step)> script;
  int step = 0;

  void SetBrain(CharacterBrain* brain) { brain_ = engine::Ref<CharacterBrain>(brain); }
  const CharacterActions& Actions() const { return actions_; }

 protected:
  void OnFixedStep() override {
    ++step;
    if (script) script(step);
    actions_.Reset();
    actions_.jump.value = jump;
    actions_.run.value = run;
    actions_.crouch.value = crouch;
    actions_.dash.value = dash;
    actions_.jetPack.value = jetPack;
    actions_.attack.value = attack;
    actions_.dead.value = dead;
    actions_.emote.value = emote;
    actions_.movement.value = movement;
    actions_.Update(static_cast<float>(engine::Time::fixedDeltaTime()));
    if (auto* brain = brain_.Get()) brain->SetAction(actions_);
  }

 private:
  engine::Ref<CharacterBrain> brain_;
  CharacterActions actions_;
};

struct Character {
  engine::SceneObject* object = nullptr;
  engine::CharacterActor* actor = nullptr;
  CharacterBrain* brain = nullptr;
  ScriptedActions* script = nullptr;
  CharacterStateController* controller = nullptr;
  NormalMovement* walk = nullptr;
  engine::Animator* animator = nullptr;

  engine::Vector3 Position() const { return actor->position(); }
};

// The animator parameters normal movement feeds.
inline std::shared_ptr<engine::AnimatorController> MovementAnimatorController(const std::string& name) {
  auto controller = std::make_shared<engine::AnimatorController>(name);
  controller->AddParameter("Grounded", engine::AnimatorParameterType::Bool);
  controller->AddParameter("Stable", engine::AnimatorParameterType::Bool);
  for (const char* f : {"VerticalSpeed", "PlanarSpeed", "HorizontalAxis", "VerticalAxis", "Height"}) {
    controller->AddParameter(f, engine::AnimatorParameterType::Float);
  }
  controller->AddState("Idle", nullptr);
  return controller;
}

class CharacterWorld {
 public:
  static constexpr float kStep = 0.02f;

  CharacterWorld() {
    engine::Time::SetFixedDeltaTime(kStep);
    ServiceLocator::Add<IVibrationService>(vibration);
    ServiceLocator::Add<ISoundEffectService>(sounds);
    floor = engine::SceneObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
  }

  // A character standing on the floor at `at`, its normal movement current from the start.
  Character MakeCharacter(const std::string& name, engine::Vector3 at = {0, 0.02f, 0}, bool withAnimator = true) {
    Character c;
    c.object = engine::SceneObject::Create(name);
    c.object->transform().SetPosition(at);
    c.actor = c.object->AddComponent<engine::CharacterActor>();
    c.brain = c.object->AddComponent<CharacterBrain>();
    c.brain->Construct(ServiceLocator::Get<InputSettingsRepository>());
    c.script = c.object->AddComponent<ScriptedActions>();
    c.script->SetBrain(c.brain);
    if (withAnimator) {
      auto* model = engine::SceneObject::Create("Model", c.object);
      c.animator = model->AddComponent<engine::Animator>();
    }
    c.controller = c.object->AddComponent<CharacterStateController>();
    c.walk = hv::testing::WireNormalMovement(c.controller->AddState<NormalMovement>());
    c.walk->vibration = false;
    if (withAnimator) c.walk->SetRuntimeAnimatorController(MovementAnimatorController(name + " walk"));
    c.controller->SetInitialState(c.walk);
    return c;
  }

  // n physics steps, one per frame.
  void Steps(int n) { engine::testing::RunFrames(n, kStep); }

  engine::testing::TestLoop loop{kStep};
  ServiceLocatorTestScope services;
  VibrationServiceFake* vibration = new VibrationServiceFake();
  SoundEffectServiceFake* sounds = new SoundEffectServiceFake();
  engine::SceneObject* floor = nullptr;
};

}  // namespace hv::testing
