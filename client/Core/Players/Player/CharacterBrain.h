#pragma once
// CharacterBrain: fills a character's action record once per frame and once per
// physics step, from the player's input (through its input handler, while the input
// settings let the player move) or from an AI behaviour, then lets an optional global
// behaviour rewrite it. After every physics step the record is marked dirty: the next
// update first clears the started/cancelled flags and the movement vector, so a
// press is seen by every update until a physics step has consumed it.
//
//   brain->inputHandlerSettings.inputHandler = engine::Ref<hv::InputHandler>(multipleInputHandler);
//   brain->aiBehaviour = engine::Ref<hv::CharacterAIBehaviour>(wander);
//   brain->SetBrainType(true);                      // AI from now on
//   if (brain->GetCharacterActions().jump.Started) ...
//
// Gimmicks see the local player through it too: disabling the component stops the
// player's input (a warp freezes the player that way); it knows the local character's
// actor and transform, and tells whether a collider belongs to the local player.
// Nothing runs while the time scale is 0. Main thread only.

#include "Base/AppService.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/World/Gimmick/Contracts/ICharacterActor.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Core/Players/AI/CharacterAIBehaviour.h"
#include "Core/Players/Character/CharacterActions.h"
#include "Core/Players/Input/InputHandler.h"

#include "engine/Async/CancellationToken.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <memory>

namespace hv {

class CharacterBrain : public engine::Behaviour, public ILocalCharacterBrain, public engine::Injectable {
 public:
  // The input settings gate the player's input and hear whether it moves (the player's
  // scope hands them in; an AI brain needs none, and a player brain without them takes no input).
  HV_INJECT(AppService<InputSettingsRepository>)
  void Construct(InputSettingsRepository* input) { input_ = input; }
  void SetBrainEnabled(bool enabled) override { SetEnabled(enabled); }
  ~CharacterBrain() override;

  /* TEMPLATE SETTINGS (before the first frame) */
  bool isAI = false;
  InputHandlerSettings inputHandlerSettings;
  engine::Ref<CharacterAIBehaviour> aiBehaviour;
  engine::Ref<CharacterAIBehaviour> globalBehaviour;

  /* CONTROL */
  bool IsAI() const { return isAI; }
  hv::InputHandler* InputHandler() const { return inputHandlerSettings.InputHandler(); }
  CharacterAIBehaviour* CurrentAIBehaviour() const { return currentAIBehaviour_.Get(); }
  // Clears the action flags, then (AI) puts the template's AI behaviour in force.
  void SetBrainType(bool AI);
  // Nothing for none or the behaviour in force; else clears the flags and enters it.
  void SetAIBehaviour(CharacterAIBehaviour* behaviour);
  // Nothing for none; else it becomes the global behaviour and is entered.
  void SetGlobalBehaviour(CharacterAIBehaviour* behaviour);
  // The actions the character's states read (a copy).
  CharacterActions GetCharacterActions() const { return characterActions_; }
  // Replaces the whole action record.
  void SetAction(const CharacterActions& actions) { characterActions_ = actions; }
  // Tells the input settings whether the player's movement input is non-zero (only a
  // player-driven brain: an AI character's walk is not the player's).
  void SetIsMoving();
  bool IsMovementDetected() const { return characterActions_.movement.Detected(); }
  bool IsDirty() const { return dirty_; }
  // One update as a frame or physics step makes it (OnUpdate and OnFixedStep run it).
  void Tick(float dt);

  /* LOCAL PLAYER, as the gimmicks see it */
  // The local character's actor; `actor` must be a component (or none).
  void SetActor(ICharacterActor* actor);
  ICharacterActor* Actor() const { return actorComponent_ ? actor_ : nullptr; }
  // The transform of the local character's object; none without an actor.
  engine::Transform* CharacterTransform() const;
  bool IsInputEnabled() const { return enabled(); }
  // The object (a collider's object, or one of its parents) belongs to the local character.
  bool IsLocalPlayer(const engine::SceneObject& object) const;
  bool IsLocalPlayer(const ICharacterActor& actor) const { return Actor() == &actor; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnFixedStep() override;
  void OnDisable() override;

 private:
  void UpdateBrain(float dt);
  engine::Task<void> AfterPhysicsLoop(engine::CancellationToken ct);
  void StopAfterPhysicsLoop();

  InputSettingsRepository* input_ = nullptr;
  CharacterActions characterActions_;
  engine::Ref<CharacterAIBehaviour> currentAIBehaviour_;
  bool dirty_ = false;
  std::unique_ptr<engine::CancellationTokenSource> postSimulationCts_;
  ICharacterActor* actor_ = nullptr;
  engine::Ref<engine::Component> actorComponent_;
};

}  // namespace hv
