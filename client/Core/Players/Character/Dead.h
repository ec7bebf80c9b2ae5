#pragma once
// Dead: the character's death. Entering publishes a DeadMessage and starts the
// presentation of the death type (Minion plays none here and stays dead); the
// presentation respawns the character at the area's default spawn point and then the
// state hands back to normal movement.
//
//   dead->DeathType = hv::DeathType::Rirozaz;   // the world game, before the dead action
//   dead->SetPlayerSpawner(spawner);           // per area
//
// A presentation that fails or is cancelled still frees the character (not kinematic)
// and ends the state, so a broken effect or respawn never leaves the player frozen.
// Main thread only.

#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "AV/ISoundEffectService.h"
#include "Base/AppService.h"
#include "Core/Players/Character/CharacterState.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Local/LocalPlayerAnimationSender.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <functional>

namespace hv {

class IPlayerSpawner;

// What the death presentation asks of the character's rim light.
class IDeathRimLight {
 public:
  virtual ~IDeathRimLight() = default;
  virtual void Die() = 0;
};

class Dead : public CharacterState, public IDeadStateData, public engine::Injectable {
  HV_CHARACTER_STATE(Dead)

 public:
  static constexpr int32_t SeGameover = 38;
  static constexpr int32_t SeBossDead = 13;
  static constexpr int32_t SeBossDestroy2 = 15;
  static constexpr const char* kRespawnTarget = "default";
  // The Rirozaz presentation shrinks the pivot to this on every axis (the avatar vanishes).
  static constexpr float kVanishedScale = 0.000001f;

  Dead() = default;
  // A copy keeps the templates and the pivot, not the area's spawner or a death under way.
  Dead(const Dead& other)
      : CharacterState(other),
        DeathType(other.DeathType),
        dozerozDeathEffect(other.dozerozDeathEffect),
        rirozazDeathEffect(other.rirozazDeathEffect),
        sound_(other.sound_),
        users_(other.users_) {}
  HV_CLONEABLE(Dead)

  // The death sounds; the user slot (none before the app has one) names who died.
  HV_INJECT(AppService<ISoundEffectService>, OptionalAppService<UserRepositorySlot>)
  void Construct(ISoundEffectService* sound, UserRepositorySlot* users) {
    sound_ = sound;
    users_ = users;
  }

  /* SETTINGS */
  hv::DeathType DeathType = hv::DeathType::Dozeroz;
  engine::Ref<engine::SceneObject> dozerozDeathEffect;
  engine::Ref<engine::SceneObject> rirozazDeathEffect;
  // The transform carrying the avatar's visible model.
  void SetPivot(engine::Transform* pivot) { pivot_ = engine::Ref<engine::Transform>(pivot); }
  void SetPlayerSpawner(IPlayerSpawner* spawner);
  void SetPlayerRimLight(IDeathRimLight* rimLight);

  hv::DeathType CurrentDeathType() const override { return DeathType; }
  bool IsDirectionEnd() const { return isDirectionEnd_; }

  /* PRESENTATIONS */
  engine::Task<void> PlayDozerozDeathDirection();
  engine::Task<void> PlayRirozazDeathDirection();
  engine::Task<void> PlayQKPlayerDeathDirection();

  void EnterBehaviour(float dt, CharacterState* fromState) override;
  void UpdateBehaviour(float /*dt*/) override {}
  void CheckExitTransition() override;
  void ExitBehaviour(float dt, CharacterState* toState) override;

 protected:
  void OnCreate() override;

 private:
  void Freeze();
  void EndDirection();
  // One presentation: `begin` at once, the effect after effectAfterMs (then onEffect),
  // the respawn respawnAfterMs later; the state ends however it goes.
  engine::Task<void> PlayDeathDirection(std::function<void()> begin, int effectAfterMs,
                                        engine::Ref<engine::SceneObject> effectTemplate,
                                        std::function<void(engine::SceneObject*)> onEffect, int respawnAfterMs);
  void SetTrigger(const char* name);
  void SetFloat(const char* name, float value);
  void PlaySe(int32_t seId);
  engine::SceneObject* SpawnEffect(const engine::Ref<engine::SceneObject>& effectTemplate);
  engine::Task<void> RespawnDefault();

  engine::Ref<engine::Transform> pivot_;
  IPlayerSpawner* playerSpawner_ = nullptr;
  engine::Ref<engine::Component> playerSpawnerComponent_;
  IDeathRimLight* playerRimLight_ = nullptr;
  engine::Ref<engine::Component> playerRimLightComponent_;
  ISoundEffectService* sound_ = nullptr;
  UserRepositorySlot* users_ = nullptr;
  bool isDirectionEnd_ = false;
};

}  // namespace hv
